# The gstat side of bench/compare_fits.sh.
#
#   Rscript compare_fits.R points DIR      writes the point files of the data
#                                          sets into DIR
#   Rscript compare_fits.R fit DIR SERIES  fits gstat's fit.variogram to the
#                                          classes of each series' result file
#
# A series is NAME=FILE.svg:PROPERTY. The classes are those Dalk fits: every
# row of the result file with a lag (Dis) and pairs above 0, at its lag as
# written, with the property's own pair count (its N_ column where it has
# one) and semivariance. gstat fits them with its default weights N / h^2
# (fit.method = 7), from the starting values a user would give: the nugget
# at the smallest semivariance, the partial sill the rest of the largest, the
# range a third of the largest lag (for the exponential and Matern kinds a
# third of that, which is where their practical range lies), two
# structures a shorter and a longer one sharing the partial sill. gstat does
# not keep sills >= 0: where its fit has a negative one, which is no valid
# variogram, the fit is made again with that sill fixed at 0, as a user
# would, and likewise a negative range with that range fixed at its start
# (for Mat and Ste with kappa searched over gstat's own values 0.3, 0.4,
# ..., 5). Prints per series and kind a line: series, kind, gstat's
# SSErr (17 digits), what gstat said (singular, no convergence, refitted),
# the model.
suppressMessages({
  library(sp)
  library(gstat)
})
args <- commandArgs(trailingOnly = TRUE)

write_points <- function(dir) {
  data(meuse, package = "sp", envir = environment())
  data(jura, package = "gstat", envir = environment())
  data(walker, package = "gstat", envir = environment())
  data(coalash, package = "gstat", envir = environment())
  out <- function(d, name) {
    write.table(d, file.path(dir, name), quote = FALSE, row.names = FALSE, na = "NA")
  }
  out(data.frame(X = meuse$x, Y = meuse$y, zinc = meuse$zinc, logzinc = log(meuse$zinc)),
      "meuse.txt")
  # Jura's coordinates are kilometres: metres here, as Dalk's lags are.
  out(data.frame(X = 1000 * jura.pred$Xloc, Y = 1000 * jura.pred$Yloc, Cd = jura.pred$Cd,
                 Ni = jura.pred$Ni), "jura.txt")
  w <- as.data.frame(walker)
  out(data.frame(X = w$X, Y = w$Y, V = w$V, U = w$U), "walker.txt")
  out(data.frame(X = coalash$x, Y = coalash$y, coalash = coalash$coalash), "coalash.txt")
  # Simulated fields on 400 seeded points of a 100 x 100 square, each drawn
  # exactly from its model through the Cholesky factor of its covariance.
  set.seed(2024)
  n <- 400
  x <- runif(n, 0, 100)
  y <- runif(n, 0, 100)
  h <- as.matrix(dist(cbind(x, y)))
  draw <- function(model) {
    sill <- sum(model$psill)
    c <- sill - variogramLine(model, dist_vector = h, covariance = FALSE)
    diag(c) <- sill
    as.vector(t(chol(c)) %*% rnorm(n))
  }
  nested <- vgm(0.5, "Sph", 40, add.to = vgm(0.4, "Sph", 10, 0.1))
  matern <- vgm(1, "Mat", 8, 0.05, kappa = 1.5)
  exponential <- vgm(0.8, "Exp", 12, 0.2)
  out(data.frame(X = x, Y = y, nested = draw(nested), matern = draw(matern),
                 exponential = draw(exponential)), "simulated.txt")
}

# The classes of PROPERTY in a result file, as a gstat variogram.
classes_of <- function(file, property) {
  d <- read.table(file, header = TRUE, check.names = FALSE)
  pairs <- if (paste0("N_", property) %in% names(d)) d[[paste0("N_", property)]] else d$Density
  keep <- d$Dis > 0 & pairs > 0 & is.finite(d[[property]])
  v <- data.frame(np = as.numeric(pairs[keep]), dist = as.numeric(d$Dis[keep]),
                  gamma = as.numeric(d[[property]][keep]), dir.hor = 0.0, dir.ver = 0.0,
                  id = factor("var1"))
  class(v) <- c("gstatVariogram", "data.frame")
  v
}

start_model <- function(kind, v) {
  nugget <- min(v$gamma)
  sill <- max(v$gamma) - nugget
  range <- max(v$dist) / 3
  switch(kind,
    sph = vgm(sill, "Sph", range, nugget),
    exp = vgm(sill, "Exp", range / 3, nugget),
    gau = vgm(sill, "Gau", range / sqrt(3), nugget),
    mat = vgm(sill, "Mat", range / 3, nugget, kappa = 0.5),
    "mat:1.5" = vgm(sill, "Mat", range / 3, nugget, kappa = 1.5),
    ste = vgm(sill, "Ste", range / 3, nugget, kappa = 0.5),
    pow = vgm(sill / max(v$dist), "Pow", 1, nugget),
    hol = vgm(sill, "Hol", range / 3, nugget),
    "sph+sph" = vgm(sill / 2, "Sph", range / 3, add.to = vgm(sill / 2, "Sph", range, nugget)),
    "exp+sph" = vgm(sill / 2, "Sph", range, add.to = vgm(sill / 2, "Exp", range / 9, nugget)),
    stop("unknown kind ", kind))
}

# fit.variogram with its warnings collected rather than printed.
fit_quietly <- function(v, model, ...) {
  said <- character()
  fit <- withCallingHandlers(
    tryCatch(fit.variogram(v, model, ...), error = function(e) {
      said <<- c(said, paste("error:", conditionMessage(e)))
      NULL
    }),
    warning = function(w) {
      said <<- c(said, conditionMessage(w))
      invokeRestart("muffleWarning")
    })
  list(fit = fit, said = said)
}

sserr <- function(result) {
  if (is.null(result$fit)) Inf else attr(result$fit, "SSErr")
}

gstat_fit <- function(kind, v) {
  start <- start_model(kind, v)
  searched_kappa <- kind %in% c("mat", "ste")
  result <- fit_quietly(v, start, fit.kappa = searched_kappa)
  said <- result$said
  # Until the fit is valid: each sill that came out negative fixed at 0, each
  # negative range at its start. Every round fixes one more, so this ends.
  negative <- rep(FALSE, nrow(start))
  backward <- rep(FALSE, nrow(start))
  invalid <- function(fit) any(fit$psill < 0) || any(fit$range < 0)
  while (!is.null(result$fit) && invalid(result$fit)) {
    negative <- negative | result$fit$psill < 0
    backward <- backward | result$fit$range < 0
    again <- start
    again$psill[negative] <- 0
    kappas <- if (searched_kappa) seq(0.3, 5, 0.1) else again$kappa[nrow(again)]
    best <- NULL  # the best valid fit, else the best of all
    for (kappa in kappas) {
      again$kappa[again$model != "Nug"] <- kappa
      r <- fit_quietly(v, again, fit.sills = !negative, fit.ranges = !backward)
      if (is.null(r$fit)) next
      if (is.null(best) || (invalid(best$fit) && !invalid(r$fit)) ||
          (invalid(best$fit) == invalid(r$fit) && sserr(r) < sserr(best))) {
        best <- r
      }
    }
    said <- c(said, if (any(negative)) "negative sill: refitted with it fixed at 0",
              if (any(backward)) "negative range: refitted with it fixed at its start")
    if (is.null(best)) {
      result <- list(fit = NULL, said = "error: no fit")
      break
    }
    result <- best
    said <- c(said, result$said)
  }
  said <- unique(said)
  notes <- c(if (any(grepl("singular", said))) "singular",
             if (any(grepl("converge", said))) "no convergence",
             if (any(grepl("negative sill", said))) "refitted (negative sill)",
             if (any(grepl("negative range", said))) "refitted (negative range)",
             if (any(grepl("^error", said))) "failed")
  model <- if (is.null(result$fit)) "none" else
    paste(sprintf("%.6g %s(%.6g%s)", result$fit$psill, result$fit$model, result$fit$range,
                  ifelse(result$fit$model %in% c("Mat", "Ste"),
                         sprintf(", kappa=%.3g", result$fit$kappa), "")),
          collapse = " + ")
  c(format(sserr(result), digits = 17), paste(notes, collapse = ", "), model)
}

if (args[1] == "points") {
  write_points(args[2])
} else if (args[1] == "fit") {
  dir <- args[2]
  kinds <- strsplit(args[3], ",")[[1]]
  for (series in args[-(1:3)]) {
    name <- sub("=.*", "", series)
    file <- sub("^[^=]*=(.*):[^:]*$", "\\1", series)
    property <- sub(".*:", "", series)
    v <- classes_of(file.path(dir, file), property)
    for (kind in kinds) {
      cat(name, kind, gstat_fit(kind, v), sep = "\t")
      cat("\n")
    }
  }
}

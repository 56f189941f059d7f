# Sourced by the comparisons with gstat: installs Debian's r-cran-gstat with
# apt-get when R cannot load gstat.
if ! Rscript -e 'suppressMessages(library(gstat))' >/dev/null 2>&1; then
  echo "Installing r-cran-gstat"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends r-cran-gstat
fi

#!/usr/bin/env python3
"""Writes soil_samples.txt: a small, realistic point file for Dalk.

300 soil samples at random places on a 1000 m x 800 m field (planar
coordinates in metres) with three measured properties. Each property is a
spatially correlated field, made as a moving average of random values over a
10 m grid, plus a little measurement noise, so its semivariogram rises with
distance and levels off at a sill:

  Zn  zinc, mg/kg      correlated over about 300 m
  Pb  lead, mg/kg      correlated over about 150 m, more noise
  pH  soil pH          correlated over about 250 m

The output is the same on every run (fixed seed). Usage:
  python3 make_soil_samples.py [OUTPUT]   (default: soil_samples.txt beside this script)
"""

import os
import random
import sys

WIDTH_M = 1000.0
HEIGHT_M = 800.0
CELL_M = 10.0
POINTS = 300
SEED = 20240611


def moving_average_1d(values, radius):
    """Mean over the window [i - radius, i + radius], clipped at the ends."""
    prefix = [0.0]
    for v in values:
        prefix.append(prefix[-1] + v)
    n = len(values)
    out = []
    for i in range(n):
        lo = max(0, i - radius)
        hi = min(n, i + radius + 1)
        out.append((prefix[hi] - prefix[lo]) / (hi - lo))
    return out


def correlated_field(rng, cols, rows, radius_cells):
    """White noise smoothed twice by a square moving window; unit variance."""
    grid = [[rng.gauss(0.0, 1.0) for _ in range(cols)] for _ in range(rows)]
    for _ in range(2):
        grid = [moving_average_1d(row, radius_cells) for row in grid]
        columns = [moving_average_1d([grid[r][c] for r in range(rows)], radius_cells)
                   for c in range(cols)]
        grid = [[columns[c][r] for c in range(cols)] for r in range(rows)]
    cells = [v for row in grid for v in row]
    mean = sum(cells) / len(cells)
    sd = (sum((v - mean) ** 2 for v in cells) / len(cells)) ** 0.5
    return [[(v - mean) / sd for v in row] for row in grid]


def sample(grid, x, y):
    """Bilinear interpolation of a grid whose cell centres lie at (i + 0.5) x CELL_M."""
    gx = min(max(x / CELL_M - 0.5, 0.0), len(grid[0]) - 1.000001)
    gy = min(max(y / CELL_M - 0.5, 0.0), len(grid) - 1.000001)
    i, j = int(gx), int(gy)
    fx, fy = gx - i, gy - j
    top = grid[j][i] * (1 - fx) + grid[j][i + 1] * fx
    bottom = grid[j + 1][i] * (1 - fx) + grid[j + 1][i + 1] * fx
    return top * (1 - fy) + bottom * fy


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "soil_samples.txt")
    rng = random.Random(SEED)
    cols = int(WIDTH_M / CELL_M)
    rows = int(HEIGHT_M / CELL_M)
    # A square window of half-width r cells, applied twice, correlates values
    # up to about 4 r cells apart.
    zinc = correlated_field(rng, cols, rows, 8)
    lead = correlated_field(rng, cols, rows, 4)
    ph = correlated_field(rng, cols, rows, 6)

    lines = ["X Y Zn Pb pH"]
    for _ in range(POINTS):
        x = rng.uniform(0.0, WIDTH_M)
        y = rng.uniform(0.0, HEIGHT_M)
        zn = 120.0 + 35.0 * sample(zinc, x, y) + rng.gauss(0.0, 6.0)
        pb = 40.0 + 9.0 * sample(lead, x, y) + rng.gauss(0.0, 4.0)
        p = 6.4 + 0.45 * sample(ph, x, y) + rng.gauss(0.0, 0.08)
        lines.append("%.1f %.1f %.1f %.1f %.2f" % (x, y, max(zn, 5.0), max(pb, 1.0), p))
    with open(output, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

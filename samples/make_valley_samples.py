#!/usr/bin/env python3
"""Writes valley_samples.txt: a point file whose property is anisotropic.

600 groundwater samples at random places on a 2000 m x 2000 m area (planar
coordinates in metres). Nitrate follows the valley: it stays alike over
about 600 m along azimuth 30 degrees (clockwise from North) and over about
200 m across it. The field is a moving average of random values over a 20 m
grid with an elliptical window (semi-axes 300 m along the valley and 100 m
across), plus a little measurement noise, so the semivariogram map shows an
ellipse and the directional semivariograms reach their sill at different
distances.

  NO3  nitrate, mg/l   the anisotropic property
  EC   electrical conductivity, uS/cm, isotropic (about 250 m)

The output is the same on every run (fixed seed). Usage:
  python3 make_valley_samples.py [OUTPUT]   (default: valley_samples.txt beside this script)
"""

import math
import os
import random
import sys

SIDE_M = 2000.0
CELL_M = 20.0
POINTS = 600
SEED = 20261216
AZIMUTH_DEG = 30.0
ALONG_M = 300.0
ACROSS_M = 100.0
ROUND_M = 125.0


def window(along_m, across_m, azimuth_deg):
    """Grid offsets (di, dj) inside the rotated ellipse: i east, j north."""
    theta = math.radians(azimuth_deg)
    reach = int(max(along_m, across_m) / CELL_M) + 1
    offsets = []
    for di in range(-reach, reach + 1):
        for dj in range(-reach, reach + 1):
            east, north = di * CELL_M, dj * CELL_M
            u = east * math.sin(theta) + north * math.cos(theta)
            v = east * math.cos(theta) - north * math.sin(theta)
            if (u / along_m) ** 2 + (v / across_m) ** 2 <= 1.0:
                offsets.append((di, dj))
    return offsets


def smoothed(noise, n, offsets):
    """Mean of `noise` over the window around each cell (wrapping round)."""
    out = [[0.0] * n for _ in range(n)]
    for i in range(n):
        for j in range(n):
            total = 0.0
            for di, dj in offsets:
                total += noise[(i + di) % n][(j + dj) % n]
            out[i][j] = total / len(offsets)
    return out


def standardised(field):
    values = [v for row in field for v in row]
    mean = sum(values) / len(values)
    sd = math.sqrt(sum((v - mean) ** 2 for v in values) / len(values))
    return [[(v - mean) / sd for v in row] for row in field]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "valley_samples.txt")
    rng = random.Random(SEED)
    n = int(SIDE_M / CELL_M)
    noise = [[rng.gauss(0.0, 1.0) for _ in range(n)] for _ in range(n)]
    nitrate = standardised(smoothed(noise, n, window(ALONG_M, ACROSS_M, AZIMUTH_DEG)))
    noise = [[rng.gauss(0.0, 1.0) for _ in range(n)] for _ in range(n)]
    conductivity = standardised(smoothed(noise, n, window(ROUND_M, ROUND_M, 0.0)))
    with open(output, "w", encoding="ascii") as out:
        out.write("X Y NO3 EC\n")
        for _ in range(POINTS):
            x = rng.uniform(0.0, SIDE_M)
            y = rng.uniform(0.0, SIDE_M)
            i = min(n - 1, int(x / CELL_M))
            j = min(n - 1, int(y / CELL_M))
            no3 = 25.0 + 8.0 * nitrate[i][j] + rng.gauss(0.0, 0.8)
            ec = 600.0 + 90.0 * conductivity[i][j] + rng.gauss(0.0, 15.0)
            out.write("%.1f %.1f %.2f %.0f\n" % (x, y, no3, ec))


if __name__ == "__main__":
    main()

// CDataFile's planar coordinates: the coordinate columns in metres, either
// as they are (planar) or converted from longitude and latitude in degrees by
// a local flat approximation on the WGS84 ellipsoid.
#include <cmath>
#include <cstddef>

#include "core/DataFile.h"

namespace {

// Degrees to radians, formed from this rounded pi on purpose: the converted
// distances must stay those the tool has always produced.
constexpr double kRadiansPerDegree = 3.1415926 / 180;
constexpr double kEquatorialRadius = 6378137;  // a, metres
constexpr double kPolarRadius = 6356752.3142;  // b, metres
constexpr double kHeight = 170;                // metres above the ellipsoid

}  // namespace

void CDataFile::ToMetres(double lon0, double lat0, double& x, double& y) {
  const double K = kRadiansPerDegree;
  const double phi = (lat0 + y) * K / 2;  // mean latitude of corner and point
  const double A = kEquatorialRadius * kEquatorialRadius;
  const double B = kPolarRadius * kPolarRadius;
  const double D = std::sin(phi) * (std::sin(phi) * B) + std::cos(phi) * (std::cos(phi) * A);
  // Prime-vertical radius A / sqrt(D) and meridian radius A B / D^1.5, both
  // lifted by the height, turned into metres per degree.
  const double metresPerLonDegree = (A / std::sqrt(D) + kHeight) * (std::cos(phi) * K);
  const double metresPerLatDegree = (A * B / (std::sqrt(D) * D) + kHeight) * K;
  x = (x - lon0) * metresPerLonDegree;
  y = (y - lat0) * metresPerLatDegree;
}

void CDataFile::GetCoords(double* x, double* y) const {
  for (int i = 0; i < m_nRows; ++i) {
    x[i] = GetValue(i, m_nXCol);
    y[i] = GetValue(i, m_nYCol);
  }
  if (m_nCoordType == kPlanar) return;
  // The corner is the minimum longitude and latitude, so nothing converts
  // to a negative coordinate.
  const double lon0 = GetMin(m_nXCol);
  const double lat0 = GetMin(m_nYCol);
  for (int i = 0; i < m_nRows; ++i) ToMetres(lon0, lat0, x[i], y[i]);
}

double CDataFile::GetHalfDiagonal() const {
  const double minX = GetMin(m_nXCol);
  const double maxX = GetMax(m_nXCol);
  const double minY = GetMin(m_nYCol);
  const double maxY = GetMax(m_nYCol);
  if (m_nCoordType == kPlanar) {
    const double dx = minX - maxX;
    const double dy = minY - maxY;
    return 0.5 * std::sqrt(dx * dx + dy * dy);
  }
  double dx = maxX;
  double dy = maxY;
  ToMetres(minX, minY, dx, dy);
  return 0.5 * std::sqrt(dx * dx + dy * dy);
}

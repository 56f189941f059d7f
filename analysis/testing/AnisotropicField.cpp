/*
 * A field is drawn by filling the covariance matrix of the points from the anisotropic model,
 * factoring it and multiplying the factor by independent normal numbers. The caller's seed starts
 * one generator, which yields the coordinates first and then one more number that seeds the
 * values. Locations and values are thus separate steps, and new values can be laid over the same
 * points with another seed.
 */
#include "analysis/testing/AnisotropicField.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <random>

namespace {

// Added to the diagonal so that smooth models (gaussian) with close points
// still have a positive definite matrix; small beside any sill the tests use.
constexpr double kJitter = 1e-9;

}  // namespace

namespace {

// Takes the generator by reference, so the caller's sequence goes on after the last coordinate.
std::vector<FieldPoint> Locations(int count, double side, std::mt19937_64& random) {
  std::uniform_real_distribution<double> coordinate(0, side);
  std::vector<FieldPoint> points(count);
  for (FieldPoint& p : points) {
    p.x = coordinate(random);
    p.y = coordinate(random);
  }
  return points;
}

}  // namespace

std::vector<FieldPoint> AnisotropicField(const AnisotropicModel& model, int count, double side,
                                         uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<FieldPoint> points = Locations(count, side, random);
  DrawFieldValues(model, points, random());
  return points;
}

std::vector<FieldPoint> RandomLocations(int count, double side, uint64_t seed) {
  std::mt19937_64 random(seed);
  return Locations(count, side, random);
}

void DrawFieldValues(const AnisotropicModel& model, std::vector<FieldPoint>& points,
                     uint64_t seed) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal(0, 1);
  const int count = static_cast<int>(points.size());
  const double sill = model.model.nugget + model.model.partialSill;
  Eigen::MatrixXd covariance(count, count);
  for (int i = 0; i < count; ++i) {
    // The diagonal holds the full sill, nugget included; off it, nugget 1, partial sill 3 and a
    // semivariance of 2.5 give a covariance of 1.5.
    covariance(i, i) = sill + kJitter * sill;
    for (int j = 0; j < i; ++j) {
      const double c =
          sill - AnisotropicValue(model, points[i].x - points[j].x, points[i].y - points[j].y);
      covariance(i, j) = c;
      covariance(j, i) = c;
    }
  }
  const Eigen::LLT<Eigen::MatrixXd> factor(covariance);
  Eigen::VectorXd white(count);
  for (int i = 0; i < count; ++i) white(i) = normal(random);
  // With L L^T equal to the covariance, L times noise of unit variance has that covariance.
  const Eigen::VectorXd values = factor.matrixL() * white;
  for (int i = 0; i < count; ++i) points[i].z = values(i);
}

double SampleVariance(const std::vector<FieldPoint>& points) {
  if (points.size() < 2) return 0;
  double sum = 0;
  for (const FieldPoint& p : points) sum += p.z;
  const double mean = sum / static_cast<double>(points.size());
  double squares = 0;
  for (const FieldPoint& p : points) squares += (p.z - mean) * (p.z - mean);
  return squares / static_cast<double>(points.size() - 1);
}

#include "analysis/fit/ShapeTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Read from the table within the cube of the nodes' spacing of the shape
// itself, and exactly the shape outside the table.
TEST(ShapeTableTest, CloseToTheShapeInsideAndTheShapeOutside) {
  for (const ModelTerm& term :
       {ModelTerm{TermKind::kMatern, 1, 1, 0.3}, ModelTerm{TermKind::kMatern, 1, 1, 4.5},
        ModelTerm{TermKind::kStein, 1, 1, 1.2}}) {
    const ShapeTable table(term, 1e-3, 50, 64);
    for (double x = 1e-3; x <= 50; x *= 1.037) {
      EXPECT_NEAR(table(x), TermShape(term, x), 3e-7) << term.kappa << " at " << x;
    }
    for (double x : {1e-6, 5e-4, 80.0, 1e4}) EXPECT_EQ(table(x), TermShape(term, x)) << x;
  }
  EXPECT_TRUE(IsDearShape(TermKind::kMatern));
  EXPECT_TRUE(IsDearShape(TermKind::kStein));
  EXPECT_FALSE(IsDearShape(TermKind::kExponential));
}

}  // namespace

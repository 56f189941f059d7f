// The pair work of a run in stages (the semivariogram, the map, ...), each
// reporting its own progress from 0 to 1: the run's progress goes through
// them in turn, each stage an equal share, its pairs added to those before.
#pragma once

#include <cstdint>
#include <functional>

#include "analysis/input/RunControl.h"

class RunStages {
 public:
  RunStages(const RunControl& control, int stages) : control_(control), stages_(stages) {}

  // The control of the next stage: the run's, with its progress mapped into
  // the stage's share. Valid while this object lives.
  RunControl Next() {
    RunControl stage = control_;
    const int index = next_++;
    if (!control_.progress) return stage;
    stage.progress = [this, index](const RunProgress& done) {
      RunProgress run = done;
      run.share = (index + done.share) / stages_;
      run.pairsDone += doneBefore_[0];
      run.pairsTotal += doneBefore_[1];
      run.pairsExamined += doneBefore_[2];
      last_ = done;
      control_.progress(run);
    };
    // The pairs of the stage before count for the stages after it.
    doneBefore_[0] += last_.pairsDone;
    doneBefore_[1] += last_.pairsTotal;
    doneBefore_[2] += last_.pairsExamined;
    last_ = RunProgress();
    return stage;
  }

 private:
  const RunControl& control_;
  const int stages_;
  int next_ = 0;
  RunProgress last_;
  int64_t doneBefore_[3] = {0, 0, 0};
};

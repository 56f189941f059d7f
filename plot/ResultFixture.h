// Test helpers: result files written as the analysis writes them, in a
// scratch folder that is removed again.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/result/ResultTable.h"
#include "core/testing/ScratchDir.h"
#include "platform/base/CString.h"

// A result file's text for properties `names`; each row holds the 2P + 3
// values of one lag class (distance, pair count, P semivariances, relative
// density, P relative semivariances), written with the result file's formats.
inline std::string ResultText(const std::vector<std::string>& names,
                              const std::vector<std::vector<double>>& rows) {
  std::string text = "Dis\tDensity\t";
  for (const std::string& n : names) text += n + "\t";
  text += "REL_Dis\t";
  for (const std::string& n : names) text += "REL_" + n + "\t";
  text += "\n";
  for (const std::vector<double>& row : rows) {
    CString field;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c == 0) {
        field.Format("%6.9g\t", row[c]);  // whole metres as "%6.0f" writes them
      } else if (c == 1) {
        field.Format("%d\t", static_cast<int>(row[c]));
      } else {
        field.Format("%6.8f\t", row[c]);
      }
      text += field.str();
    }
    text += "\n";
  }
  return text;
}

// A result file in a scratch folder of its own.
class ResultFixture {
 public:
  ResultFixture() : path_(dir_.Path("result.svg")) {}
  ResultFixture(const ResultFixture&) = delete;
  ResultFixture& operator=(const ResultFixture&) = delete;

  void Write(const std::string& text) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Writes `text` and loads it into the empty `table`; returns its row count,
  // or -1 when it cannot be read.
  int Load(const std::string& text, ResultTable& table) {
    Write(text);
    return table.Load(Path()) ? table.rows() : -1;
  }
  void Remove() { std::filesystem::remove(path_); }
  CString Path() const { return CString(path_); }

 private:
  ScratchDir dir_;
  std::string path_;
};

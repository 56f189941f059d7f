// Test helpers: result files written as the analysis writes them, in a
// temporary file that is removed again.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DataFile.h"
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
        field.Format("%6.0f\t", row[c]);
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

class ResultFixture {
 public:
  ResultFixture() {
    static int counter = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("dalk_plot_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + ".svg");
  }
  ~ResultFixture() { std::filesystem::remove(m_path); }
  ResultFixture(const ResultFixture&) = delete;
  ResultFixture& operator=(const ResultFixture&) = delete;

  void Write(const std::string& text) {
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Writes `text` and loads it into the empty `table`; returns Load's result.
  int Load(const std::string& text, CDataFile& table) {
    Write(text);
    return table.Load(Path());
  }
  void Remove() { std::filesystem::remove(m_path); }
  CString Path() const { return CString(m_path.string()); }

 private:
  std::filesystem::path m_path;
};

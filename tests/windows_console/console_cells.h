// What the console suites share: the programs the Windows build hands them
// through the environment, and the reader of the file in which
// console_cells.exe leaves every cell of wine's console after a run.
//
// The file: the buffer's width, its height, the cursor's column and line
// (from 0), each as a 16-bit little-endian number, then each cell, line by
// line, as its UTF-16 character and its attribute, both 16-bit little-endian.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/glyphs.h"
#include "support/files.h"

namespace tamrik::windows_test {

// The program that the environment variable `name` names; empty when unset.
inline std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The programs that the Windows build names through the environment.
struct ConsolePrograms {
  std::string wine = FromEnvironment("TAMRIK_WINE");
  std::string tamrik = FromEnvironment("TAMRIK_WINDOWS_PROGRAM");
  std::string cells = FromEnvironment("TAMRIK_CONSOLE_CELLS");
  std::string code_page_run = FromEnvironment("TAMRIK_CODE_PAGE_RUN");

  bool Named() const {
    return !wine.empty() && !tamrik.empty() && !cells.empty() && !code_page_run.empty();
  }
  // Copies tamrik.exe, cells.exe (console_cells.exe) and cp.exe
  // (code_page_run.exe) into `folder`.
  void CopyInto(const std::filesystem::path& folder) const {
    std::filesystem::copy_file(tamrik, folder / "tamrik.exe");
    std::filesystem::copy_file(cells, folder / "cells.exe");
    std::filesystem::copy_file(code_page_run, folder / "cp.exe");
  }
  // The shell command that runs `batch` in `folder` with wine's cmd.exe.
  std::string BatchCommand(const std::filesystem::path& folder, const std::string& batch) const {
    return "cd '" + folder.string() + "' && WINEDEBUG=-all exec '" + wine + "' cmd /c " + batch;
  }
};
inline constexpr const char* kProgramsUnnamed =
    "TAMRIK_WINE, TAMRIK_WINDOWS_PROGRAM, TAMRIK_CONSOLE_CELLS and TAMRIK_CODE_PAGE_RUN name the "
    "programs";

struct ConsoleCells {
  unsigned width = 0, height = 0;
  unsigned cursor_column = 0, cursor_line = 0;
  std::vector<std::uint16_t> characters, attributes;

  std::uint16_t Character(unsigned column, unsigned line) const {
    return characters[line * width + column];
  }
  std::uint16_t Attribute(unsigned column, unsigned line) const {
    return attributes[line * width + column];
  }

  // Console line `line` in UTF-8, without its trailing blanks.
  std::string Line(unsigned line) const {
    std::string text;
    for (unsigned column = 0; column < width; ++column) {
      display::AppendUtf8(text, Character(column, line));
    }
    return text.erase(text.find_last_not_of(' ') + 1);
  }
};

inline std::optional<ConsoleCells> ReadCells(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = ReadFile(file);
  if (!bytes || bytes->size() < 8) return std::nullopt;
  std::size_t at = 0;
  const auto word = [&bytes, &at] {
    const auto low = static_cast<unsigned char>((*bytes)[at]);
    const auto high = static_cast<unsigned char>((*bytes)[at + 1]);
    at += 2;
    return static_cast<std::uint16_t>(high << 8 | low);
  };
  ConsoleCells cells;
  cells.width = word();
  cells.height = word();
  cells.cursor_column = word();
  cells.cursor_line = word();
  if (bytes->size() != 8 + 4u * cells.width * cells.height) return std::nullopt;
  for (unsigned cell = 0; cell < cells.width * cells.height; ++cell) {
    cells.characters.push_back(word());
    cells.attributes.push_back(word());
  }
  return cells;
}

}  // namespace tamrik::windows_test

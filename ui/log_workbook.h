// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace klingenmass {

class ComparisonLog;

enum class WorkbookResult { Written, NotCreated, NotWritten, WriterMissing };

// The filled log as an Excel workbook at path, replacing whatever is there.
// Unlike a text file, the workbook says what each cell is: the header, the
// labels and the names are text, taken as they are ("007" stays "007", a name
// starting with "=" stays a name); the modifiers, and after them the four
// values each row was computed from, are numbers. The header
// row is bold and stays in place while the rows scroll, and each column is
// as wide as its longest line needs. The library keeps its own scratch files
// in scratchFolder.
//
// The writer and the libraries it needs stay out of the program's start: they
// live in a module of their own, loaded when the first workbook is saved
// (WriterMissing when it cannot be loaded).
WorkbookResult WriteWorkbook(const ComparisonLog &log, const std::string &path,
                             const std::string &scratchFolder);

// What the module does, in the module.
WorkbookResult WriteWorkbookFile(const ComparisonLog &log, const std::string &path,
                                 const std::string &scratchFolder);

} // namespace klingenmass

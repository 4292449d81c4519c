#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "markup/frames/LineAssembler.h"
#include "markup/line/OutputFormat.h"
#include "markup/line/Recolour.h"

namespace tintwright {

// Stands in front of the lines' assembler with --recolour: takes out of each line of the stream
// the codes its format's family writes, and drops the lines of the format's frame whole, so that
// the lines handed on are those the format was first given, numbered as they were.
class Recolourer : public ByteSink {
 public:
  Recolourer(const OutputFormat& format, ByteSink& lines) : format_(format), stripper_(format), lines_(lines) {}

  // Takes every byte; what the lines do not take yet is held for the next call.
  std::size_t Feed(std::string_view bytes, bool atEnd) override;

 private:
  // Whether held could still be the start of a frame line: a prefix of one, a CR after it.
  bool MayBeFrame(std::string_view held) const;
  // The rest of a line that is no frame: its codes out, then its end where it ends.
  void Take(std::string_view bytes, bool lineEnds);
  void EndLine(bool lineFeed);

  const OutputFormat& format_;
  CodeStripper stripper_;
  ByteSink& lines_;
  std::string pending_;      // what the lines have not taken yet
  std::string head_;         // a line's start while it may be a frame line
  bool atLineStart_ = true;  // the line has not started, or its head is held
};

}  // namespace tintwright

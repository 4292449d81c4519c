#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "markup/frames/LineAssembler.h"
#include "markup/line/OutputFormat.h"
#include "markup/line/Recolour.h"

namespace tintwright {

// Stands in front of the lines' assembler with --recolour: takes out of each line of the stream
// the codes of every family (see Recolour.h), and drops the lines of the format's frame whole,
// so that the lines handed on are those the format was first given, numbered as they were.
// A line's end is found here, before its codes are out, since taking them out may leave a CR
// that was a letter just before the LF: each line is handed on ending in CR LF, so that the
// assembler takes a CR in front of that for the letter it is.
class Recolourer : public ByteSink {
 public:
  Recolourer(const OutputFormat& format, ByteSink& lines) : format_(format), stripper_(format), lines_(lines) {}

  // Takes every byte; what the lines do not take yet is held for the next call.
  std::size_t Feed(std::string_view bytes, bool atEnd) override;

 private:
  // Whether held could still be the start of a frame line.
  bool MayBeFrame(std::string_view held) const;
  // Bytes of a line, which holds no CR or LF of its end.
  void LineBytes(std::string_view bytes);
  // Ends the line, with or without its LF; carriageReturn: a CR stood just before the LF.
  void EndLine(bool carriageReturn);

  const OutputFormat& format_;
  CodeStripper stripper_;
  ByteSink& lines_;
  std::string pending_;          // what the lines have not taken yet
  std::string head_;             // a line's start while it may be a frame line
  bool atLineStart_ = true;      // the line has not started, or its head is held
  bool carriageReturn_ = false;  // the bytes so far ended in a CR, which an LF may follow
};

}  // namespace tintwright

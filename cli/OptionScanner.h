#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintwright {

// Whether an option takes a value.
enum class HasValue { No, Required, Optional };

// An option as the scanner knows it: its name (a long one, or one letter for a short one),
// whether it takes a value, and what it stands for. Two entries with the same id and HasValue
// are spellings of one option.
struct ScannedName {
  std::string_view name;
  HasValue value;
  int id;
};

// Reads a command line's options as glibc's getopt_long does, so that the tool and the page
// read the same words alike: options and operands in any order, "--" ending the options, "-"
// an operand; a long option as --name, --name=VALUE or (for a value it requires) --name VALUE,
// abbreviated to any prefix that leaves no doubt (spellings of one option count once); short
// options after one '-', several together, a value in the rest of the word or the next one.
// Errors are worded in getopt_long's words, each argument quoted as messages quote them.
class OptionScanner {
 public:
  // args: the command line without the program's name. Each table's entries keep their order,
  // which is the order an ambiguous abbreviation's possibilities are named in.
  OptionScanner(std::span<const std::string_view> args, std::span<const ScannedName> longOptions,
                std::span<const ScannedName> shortOptions);

  struct Found {
    enum class Kind { Option, Error, End } kind = Kind::End;
    int id = 0;
    std::optional<std::string_view> value;  // the option's value, where it has one
    std::string error;                      // Kind::Error: one line, without the program's name
  };
  // The next option or error; after an error the scan goes on with what follows it.
  Found Next();
  // The operands met so far, in order; all of them once Next() has given End.
  const std::vector<std::string_view>& Operands() const { return operands_; }

 private:
  Found LongOption(std::string_view word);
  Found ShortOption();

  std::span<const std::string_view> args_;
  std::span<const ScannedName> long_;
  std::span<const ScannedName> short_;
  std::size_t next_ = 0;      // the next argument to read
  std::string_view cluster_;  // short options left in the word being read
  std::vector<std::string_view> operands_;
};

}  // namespace tintwright

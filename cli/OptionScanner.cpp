/*
 * Walks the argument words once, handing out one option or error for each call of Next and setting
 * operands aside on the way. Short options that share a word wait in cluster_ between calls. Both
 * cluster_ and next_ are moved past what was read before a result is returned, which is what lets
 * a caller go on after an error.
 */
#include "cli/OptionScanner.h"

#include "markup/core/Quoting.h"

namespace tintwright {

namespace {

OptionScanner::Found Failed(std::string message) {
  return {OptionScanner::Found::Kind::Error, 0, std::nullopt, std::move(message)};
}

bool Alike(const ScannedName& a, const ScannedName& b) { return a.id == b.id && a.value == b.value; }

}  // namespace

OptionScanner::OptionScanner(std::span<const std::string_view> args, std::span<const ScannedName> longOptions,
                             std::span<const ScannedName> shortOptions)
    : args_(args), long_(longOptions), short_(shortOptions) {}

OptionScanner::Found OptionScanner::Next() {
  // The letters left of a group come before the next word: -xy gives x in one call and y in the
  // next.
  if (!cluster_.empty()) return ShortOption();
  while (next_ < args_.size()) {
    const std::string_view word = args_[next_++];
    if (word == "--") {
      // These words are operands even with a leading dash. Moving next_ to the end keeps a later
      // call from adding them again.
      operands_.insert(operands_.end(), args_.begin() + static_cast<std::ptrdiff_t>(next_), args_.end());
      next_ = args_.size();
      break;
    }
    if (word.starts_with("--")) return LongOption(word);
    if (word.size() > 1 && word.front() == '-') {
      cluster_ = word.substr(1);
      return ShortOption();
    }
    operands_.push_back(word);
  }
  return {};
}

OptionScanner::Found OptionScanner::LongOption(std::string_view word) {
  const std::string_view body = word.substr(2);
  const std::size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  const ScannedName* found = nullptr;
  // An exact name is looked for first, so an option whose name begins another's can still be
  // given.
  for (const ScannedName& option : long_) {
    if (option.name == name) {
      found = &option;
      break;
    }
  }
  if (found == nullptr) {
    // The first option it abbreviates; an option unlike that one abbreviated too makes it ambiguous.
    std::string possibilities;
    bool ambiguous = false;
    for (const ScannedName& option : long_) {
      if (!option.name.starts_with(name)) continue;
      if (found == nullptr) {
        found = &option;
      } else if (!Alike(*found, option)) {
        ambiguous = true;
        possibilities += " '--" + std::string(option.name) + "'";
      }
    }
    if (found == nullptr) return Failed("unrecognized option " + Quoted(word));
    if (ambiguous) {
      return Failed("option " + Quoted(word) + " is ambiguous; possibilities: '--" + std::string(found->name) + "'" +
                    possibilities);
    }
  }
  const std::string named = "'--" + std::string(found->name) + "'";
  if (equals != std::string_view::npos) {
    if (found->value == HasValue::No) return Failed("option " + named + " doesn't allow an argument");
    // With nothing after the '=' the value is an empty string, not nullopt.
    return {Found::Kind::Option, found->id, body.substr(equals + 1), {}};
  }
  if (found->value == HasValue::Required) {
    if (next_ == args_.size()) return Failed("option " + named + " requires an argument");
    return {Found::Kind::Option, found->id, args_[next_++], {}};
  }
  // An optional value is taken with '=' alone; the word after the option is left to be read by
  // itself.
  return {Found::Kind::Option, found->id, std::nullopt, {}};
}

OptionScanner::Found OptionScanner::ShortOption() {
  const std::string_view letter = cluster_.substr(0, 1);
  cluster_.remove_prefix(1);
  for (const ScannedName& option : short_) {
    if (option.name != letter) continue;
    if (option.value == HasValue::No) return {Found::Kind::Option, option.id, std::nullopt, {}};
    // The rest of the word is the value; one it requires may be the next word.
    if (!cluster_.empty()) {
      // Emptying cluster_ keeps the value's characters from being read as further options.
      const std::string_view value = cluster_;
      cluster_ = {};
      return {Found::Kind::Option, option.id, value, {}};
    }
    if (option.value == HasValue::Optional) return {Found::Kind::Option, option.id, std::nullopt, {}};
    if (next_ == args_.size()) return Failed("option requires an argument -- " + Quoted(letter));
    return {Found::Kind::Option, option.id, args_[next_++], {}};
  }
  return Failed("invalid option -- " + Quoted(letter));
}

}  // namespace tintwright

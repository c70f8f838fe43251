// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/command_line.h"

#include <algorithm>

namespace kolt {
namespace {

// Walks the arguments once; each Take* returns the refusal, if any.
class CommandLineParser {
 public:
  CommandLineParser(std::span<const std::string_view> arguments,
                    std::span<const KnownOption> options)
      : arguments_(arguments), options_(options) {}

  // Moves parsed_ out at the end, so a parser is good for one call.
  Result<CommandLine> Parse() {
    bool optionsEnded = false;
    for (next_ = 0; next_ < arguments_.size();) {
      std::string_view argument = arguments_[next_++];
      std::optional<std::string> refused;
      // The order of these tests matters: after "--" even "-o" is an operand, and a lone "-" has
      // to be caught before the branch for letters.
      if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
        parsed_.Operands.push_back(argument);
      } else if (argument == "--") {
        optionsEnded = true;
      } else if (argument.starts_with("--")) {
        refused = TakeLong(argument);
      } else {
        refused = TakeLetters(argument);
      }
      if (refused) return CommandLineRefusal(std::move(*refused));
    }
    return std::move(parsed_);
  }

 private:
  std::optional<std::string> TakeLong(std::string_view argument) {
    std::size_t equals = argument.find('=');
    // Without an equals sign the position is npos, and substr then takes the whole argument.
    std::string_view name = argument.substr(0, equals);
    auto known = std::ranges::find_if(options_, [name](const KnownOption& option) {
      return option.Name.starts_with("--") && option.Name == name;
    });
    if (known == options_.end()) return "unknown option " + std::string(name);
    if (!known->TakesValue) {
      if (equals != std::string_view::npos) return std::string(name) + " takes no value";
      parsed_.Options.push_back({known->Name, {}});
      return std::nullopt;
    }
    if (equals != std::string_view::npos) {
      // Only the first equals sign splits: "--prefix=a=b" gives "a=b", and "--prefix=" gives an
      // empty value without taking the next argument.
      parsed_.Options.push_back({known->Name, argument.substr(equals + 1)});
      return std::nullopt;
    }
    return TakeNextAsValue(*known, name);
  }

  // Goes letter by letter until one takes a value. If a takes none and b does, "-abx" records a,
  // then b with the value "x"; "-ab" records a and gives b the next argument. The known name is
  // stored, so callers compare one spelling however the option was typed.
  std::optional<std::string> TakeLetters(std::string_view argument) {
    for (std::size_t at = 1; at < argument.size(); ++at) {
      char letter = argument[at];
      auto known = std::ranges::find_if(
          options_, [letter](const KnownOption& option) { return option.Letter == letter; });
      std::string spelled = std::string("-") + letter;
      if (known == options_.end()) return "unknown option " + spelled;
      if (!known->TakesValue) {
        parsed_.Options.push_back({known->Name, {}});
        continue;
      }
      if (at + 1 < argument.size()) {
        parsed_.Options.push_back({known->Name, argument.substr(at + 1)});
        return std::nullopt;
      }
      return TakeNextAsValue(*known, spelled);
    }
    return std::nullopt;
  }

  // Takes the next argument whatever it looks like, so "-o --prefix" makes "--prefix" the value of
  // -o. Moving next_ on keeps Parse from reading it again as an option or operand.
  std::optional<std::string> TakeNextAsValue(const KnownOption& known, std::string_view spelled) {
    if (next_ >= arguments_.size()) return std::string(spelled) + " needs a value";
    parsed_.Options.push_back({known.Name, arguments_[next_++]});
    return std::nullopt;
  }

  // The parsed operands and values are views of the same characters, which must outlive the
  // CommandLine.
  std::span<const std::string_view> arguments_;
  std::span<const KnownOption> options_;
  // The first argument not yet taken; Parse and TakeNextAsValue both advance it.
  std::size_t next_ = 0;
  CommandLine parsed_;
};

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  return std::ranges::any_of(Options,
                             [name](const GivenOption& option) { return option.Name == name; });
}

// Searches from the back, so a repeated option gives its latest value. An option without a value
// gives an empty view, while nullopt means it was not given.
std::optional<std::string_view> CommandLine::Last(std::string_view name) const {
  for (auto option = Options.rbegin(); option != Options.rend(); ++option) {
    if (option->Name == name) return option->Value;
  }
  return std::nullopt;
}

Result<CommandLine> ParseCommandLine(std::span<const std::string_view> arguments,
                                     std::span<const KnownOption> options) {
  return CommandLineParser(arguments, options).Parse();
}

Status CommandLineRefusal(std::string why) {
  return Status{StatusCode::kUsage, std::move(why), 0};
}

}  // namespace kolt

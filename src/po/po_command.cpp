// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "po/po_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "common/input_encoding.h"
#include "common/json_writer.h"
#include "common/short_string.h"
#include "po/po_catalog.h"
#include "po/po_template.h"
#include "po/po_translation.h"
#include "po/source_encoding.h"
#include "po/source_paragraphs.h"
#include "source/source_file.h"
#include "tool/command_line.h"
#include "tool/diagnostics.h"
#include "tool/file_contents.h"
#include "tool/input_file.h"
#include "tool/output_file.h"
#include "tool/sarif_log.h"

namespace kolt {

// Runs the three commands that take a help source's paragraphs out to a PO file and bring their
// translations back. RunPoCommand turns the arguments into a PoOptions, and a PoRun carries it
// through one run. The run loads the source, settles its encoding and reads its paragraphs, then
// either writes a template or loads the catalogue and reviews it. The steps hand their results on
// through PoRun's fields, so their order matters: the encoding must be settled before the
// catalogue is encoded, and the review must be complete before Check or Translate reads it.
const ToolInfo kPoTool{
    .Name = "kolt-po",
    .Help =
        "Usage: kolt-po extract SOURCE [-o TEMPLATE.pot] [--source-encoding ENCODING]\n"
        "       kolt-po translate SOURCE LANG.po [-o OUTPUT] [--keep PERCENT]\n"
        "                         [--source-encoding ENCODING]\n"
        "       kolt-po check SOURCE LANG.po [--format gnu|json|sarif]\n"
        "                     [--source-encoding ENCODING]\n"
        "Translate a help source through gettext's PO files.\n"
        "\n"
        "  extract    write a PO template of the source's paragraphs (standard output\n"
        "             unless -o names a file)\n"
        "  translate  write the source with each paragraph translated (to\n"
        "             SOURCE.LANG.txt unless -o names a file); untranslated and fuzzy\n"
        "             paragraphs keep the original; statistics on standard error\n"
        "  check      report each translation that would break the help file\n"
        "\n"
        "  -o, --output FILE  the file to write (for extract, - is standard output)\n"
        "  --keep PERCENT     translate fails when fewer messages are translated\n"
        "  --source-encoding ENCODING\n"
        "                     utf-8, latin1 or cp437: the source's encoding (PO files\n"
        "                     are UTF-8); by default UTF-8, or code page 437 for a\n"
        "                     source that is not UTF-8, with a note\n"
        "  --format FORMAT    gnu (PO:LINE: severity: text, the default), json, or\n"
        "                     sarif (a SARIF 2.1.0 log)\n"
        "  --help             print this help and exit\n"
        "  --version          print the version and exit\n"
        "\n"
        "Exit codes: 0 done; 1 a translation that would break the help file, or\n"
        "fewer translated than --keep asks; 2 a wrong command line, or a file that\n"
        "could not be read or written, a source that kolt refuses, a PO file that\n"
        "is not one.\n",
    .FailureExit = 2,
};

namespace {

// The exit code when the review holds an error or --keep is not met; warnings alone do not lead to
// it.
constexpr int kFindings = 1;
// The exit code for a step that failed and has already reported why; Fail returns it.
constexpr int kCannotRun = 2;

// The command line once checked. After ParsePoArguments succeeds, Command is one of the three
// known words and Operands holds one entry for extract and two for the others, so PoRun indexes
// Operands without a test. An empty Keep or SourceEncoding means that the option was not given.
struct PoOptions {
  std::string Command;
  std::vector<std::string> Operands;
  std::optional<std::string> Output;
  std::optional<double> Keep;
  std::string Format = "gnu";
  std::optional<InputEncoding> SourceEncoding;
};

// Checks each option's value first, then the command and its number of operands, and last which
// options go with which command. The first failure ends the parse, so a bad --keep value is
// reported before an unknown command.
Result<PoOptions> ParsePoArguments(std::span<const std::string_view> arguments) {
  PoOptions options;
  static constexpr KnownOption kOptions[] = {{"--output", 'o', true},
                                             {"--keep", 0, true},
                                             {"--format", 0, true},
                                             {"--source-encoding", 0, true}};
  Result<CommandLine> parsed = ParseCommandLine(arguments, kOptions);
  if (!parsed) return parsed.Error();
  const CommandLine& commandLine = parsed.Value();
  for (const GivenOption& option : commandLine.Options) {
    const std::string value(option.Value);
    if (option.Name == "--output") {
      options.Output = value;
    } else if (option.Name == "--keep") {
      double percent = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), percent);
      // from_chars stops at the first character it cannot use and still succeeds, so the end must
      // be compared too: "80%" parses as 80 but stops at the '%' and is refused.
      if (value.empty() || error != std::errc{} || end != value.data() + value.size() ||
          percent < 0 || percent > 100) {
        return CommandLineRefusal(
            JoinString({"--keep takes a percentage from 0 to 100, not '", value, "'"}));
      }
      options.Keep = percent;
    } else if (option.Name == "--source-encoding") {
      options.SourceEncoding = InputEncodingNamed(value);
      if (!options.SourceEncoding) {
        return CommandLineRefusal(
            JoinString({"unknown encoding '", value, "' (utf-8, latin1 or cp437)"}));
      }
    } else if (value == "gnu" || value == "json" || value == "sarif") {
      // Only --format is left at this point. A new entry in kOptions needs a branch of its own
      // above, or its value would be read as a format.
      options.Format = value;
    } else {
      return CommandLineRefusal(JoinString({"unknown format '", value, "' (gnu, json or sarif)"}));
    }
  }
  for (std::string_view operand : commandLine.Operands) {
    // The command is simply the first operand: "translate a.txt de.po" gives Command "translate"
    // and Operands "a.txt" and "de.po".
    if (options.Command.empty()) {
      options.Command = std::string(operand);
    } else {
      options.Operands.emplace_back(operand);
    }
  }
  if (options.Command.empty())
    return CommandLineRefusal("a command is missing (extract, translate or check)");
  // An unknown command also gets 2 here, which does no harm, as the next test refuses it before
  // the number is used.
  std::size_t wanted = options.Command == "extract" ? 1 : 2;
  if (options.Command != "extract" && options.Command != "translate" &&
      options.Command != "check") {
    return CommandLineRefusal(
        JoinString({"unknown command '", options.Command, "' (extract, translate or check)"}));
  }
  if (options.Operands.size() != wanted) {
    return CommandLineRefusal(options.Command == "extract"
                                  ? "extract takes one source"
                                  : options.Command + " takes a source and a PO file");
  }
  if (options.Command == "check" && options.Output)
    return CommandLineRefusal("check writes no file; -o is not for it");
  // Keep is tested for presence and not for its value, so even "--keep 0" is refused with extract
  // or check.
  if (options.Command != "translate" && options.Keep)
    return CommandLineRefusal("--keep is for translate only");
  if (options.Command != "check" && options.Format != "gnu")
    return CommandLineRefusal("--format is for check only");
  return options;
}

// The translated source's default name: "inkpad.txt" with "de.po" gives
// "inkpad.de.txt".
std::string TranslatedName(const std::string& source, const std::string& po) {
  // Only the file name of the PO path counts: "po/de.po" gives "de", so the result lands beside
  // the source and not beside the PO file.
  std::size_t slash = po.find_last_of('/');
  std::string language = po.substr(slash == std::string::npos ? 0 : slash + 1);
  // A file named just ".po" keeps its whole name, as cutting it would leave no language at all.
  if (language.size() > 3 && language.ends_with(".po")) language.resize(language.size() - 3);
  std::size_t sourceSlash = source.find_last_of('/');
  std::size_t dot = source.find_last_of('.');
  // A dot before the last slash belongs to a directory: "v1.2/help" has no extension and becomes
  // "v1.2/help.de".
  if (dot == std::string::npos || (sourceSlash != std::string::npos && dot < sourceSlash)) {
    return source + "." + language;
  }
  return source.substr(0, dot) + "." + language + source.substr(dot);
}

// The encoding of a PO file's charset: UTF-8 also for ASCII and for a
// template's placeholder, none for a charset not read here.
std::optional<InputEncoding> CharsetEncoding(std::string_view charset) {
  // Compared in upper case, so "utf-8" and "UTF-8" are the same. An empty charset also counts as
  // UTF-8.
  const std::string name = UpperCaseAsciiString(charset);
  if (name.empty() || name == "UTF-8" || name == "UTF8" || name == "ASCII" || name == "US-ASCII" ||
      name == "CHARSET") {
    return InputEncoding::kUtf8;
  }
  if (name == "ISO-8859-1" || name == "ISO_8859-1" || name == "LATIN1") {
    return InputEncoding::kLatin1;
  }
  return std::nullopt;
}

// The state of one run. It keeps references to the options and the context, so both must outlive
// it.
class PoRun {
 public:
  PoRun(const PoOptions& options, ToolContext& context) : options_(options), context_(context) {}

  int Run() {
    // The path found here, not the operand as typed, is what messages, the template and the
    // default output name use.
    sourcePath_ = FindInputFile(context_.Files, options_.Operands[0], kSourceFileExtension);
    // Both steps report their own failure, so nothing more is said here.
    if (!Load(sourcePath_, source_) || !ChooseEncoding()) return kCannotRun;
    Result<SourceParagraphs> paragraphs = ReadSourceParagraphs(source_, sourcePath_);
    if (!paragraphs) return Fail(paragraphs.Error().Message);
    paragraphs_ = std::move(paragraphs).Value();
    if (options_.Command == "extract") {
      // The template's header declares UTF-8, so the paragraphs are decoded before it is made. The
      // other two commands go the opposite way: they leave the paragraphs as read and encode the
      // catalogue instead.
      DecodeParagraphs(paragraphs_, encoding_);
      return Extract();
    }
    poPath_ = options_.Operands[1];
    if (!LoadCatalog()) return kCannotRun;
    // This must come before the review, which matches entries to paragraphs by comparing their
    // bytes and measures line lengths in bytes of the source's encoding.
    std::vector<TranslationFinding> unencodable = EncodeCatalog(catalog_, encoding_);
    review_ = ReviewTranslations(paragraphs_, catalog_);
    if (!unencodable.empty()) {
      // The review has sorted its own findings, but these are appended behind them, so the whole
      // list is sorted again. Once merged, they also count in HasErrors.
      review_.Findings.insert(review_.Findings.end(), unencodable.begin(), unencodable.end());
      SortFindings(review_.Findings);
    }
    return options_.Command == "check" ? Check() : Translate();
  }

 private:
  // Reports a failure itself and then leaves `into` as it was.
  bool Load(const std::string& path, std::string& into) {
    Result<std::string> contents = ReadFileContents(context_.Files, path);
    if (!contents) {
      Fail(contents.Error().Message);
      return false;
    }
    into = std::move(contents).Value();
    return true;
  }

  // The source's encoding as named, or UTF-8 when it is UTF-8 throughout;
  // other bytes are those of code page 437, in which older help is written.
  bool ChooseEncoding() {
    // The decoded text is not kept; only whether decoding succeeds matters, both to check a named
    // UTF-8 and to choose when no encoding is named.
    auto utf8 = DecodeInput(source_, InputEncoding::kUtf8, "--source-encoding");
    if (options_.SourceEncoding) {
      encoding_ = *options_.SourceEncoding;
      // A named Latin-1 or code page 437 is taken at its word; only a named UTF-8 is tested
      // against the bytes.
      if (encoding_ != InputEncoding::kUtf8 || utf8) return true;
      Fail(sourcePath_ + ": " + utf8.Error().Message);
      return false;
    }
    if (!utf8) {
      encoding_ = InputEncoding::kCp437;
      // The fallback is a note and not a failure: the UTF-8 error says what did not decode, and
      // the run goes on.
      context_.Messages.Report(sourcePath_, utf8.Error().Message + "; read as code page 437");
    }
    return true;
  }

  // The PO file, in UTF-8: a catalogue in Latin-1 is converted, its lines
  // staying where they were; one in any other charset is refused.
  bool LoadCatalog() {
    std::string poText;
    if (!Load(poPath_, poText)) return false;
    // The charset is part of the catalogue, so the text has to be read once before its encoding is
    // known.
    Result<PoCatalog> catalog = ReadPoCatalog(poText, poPath_);
    if (!catalog) {
      Fail(catalog.Error().Message);
      return false;
    }
    std::optional<InputEncoding> encoding = CharsetEncoding(catalog.Value().Charset);
    if (!encoding) {
      Fail(poPath_ + ": charset " + catalog.Value().Charset +
           " is not read here: convert it with 'msgconv --to-code=UTF-8'");
      return false;
    }
    if (*encoding != InputEncoding::kUtf8) {
      // The only other encoding CharsetEncoding returns is Latin-1, in which each byte stands for
      // one character, so the decoded value is taken without a test. The catalogue is then read
      // again from the converted text.
      catalog = ReadPoCatalog(DecodeInput(poText, *encoding, "").Value(), poPath_);
      if (!catalog) {
        Fail(catalog.Error().Message);
        return false;
      }
    }
    catalog_ = std::move(catalog).Value();
    return true;
  }

  // Returns the exit code so that a step giving an int can report and leave in one statement; the
  // steps giving a bool call it for the message alone.
  int Fail(std::string_view text) {
    context_.Messages.Report(text);
    return kCannotRun;
  }

  int Write(const std::string& bytes) {
    // Only extract treats "-" as standard output; for translate it is a file name like any other.
    if (options_.Command == "extract" && (!options_.Output || *options_.Output == "-")) {
      context_.Output.Write(bytes);
      return 0;
    }
    std::string path = options_.Output ? *options_.Output : TranslatedName(sourcePath_, poPath_);
    std::vector<std::string> inputs{sourcePath_};
    // The PO path is still empty for extract, whose only input is the source.
    if (!poPath_.empty()) inputs.push_back(poPath_);
    Status written = ReplaceFile(context_.Files, path, bytes, inputs);
    if (!written) return Fail(written.Message);
    return 0;
  }

  int Extract() { return Write(MakePoTemplate(paragraphs_, sourcePath_)); }

  void ReportFindings() {
    for (const TranslationFinding& finding : review_.Findings) {
      // A line of 0 marks a finding about the PO file as a whole, so no ":0" is added to the path.
      std::string place = finding.Line > 0 ? JoinString({":", std::to_string(finding.Line)}) : "";
      context_.Messages.Report(
          poPath_ + place, std::string(finding.IsError ? "error: " : "warning: ") + finding.Text);
    }
  }

  // Writes nothing unless both gates pass: first no finding may be an error, then the share of
  // translated messages must reach --keep. The statistics are reported between the two, so they
  // appear when --keep fails but not when an error stops the run.
  int Translate() {
    ReportFindings();
    if (review_.HasErrors()) return kFindings;
    context_.Messages.Report(poPath_, StatisticsLine(review_.Counts));
    std::size_t total = review_.Counts.Total();
    // Both sides are multiplied out instead of divided. With 60 messages and --keep 80 the bound
    // is 4800: 47 translated give 4700 and fail, 48 give 4800 and pass. A source without messages
    // passes.
    if (options_.Keep && total > 0 &&
        100.0 * static_cast<double>(review_.Counts.Translated) <
            *options_.Keep * static_cast<double>(total)) {
      context_.Messages.Report(poPath_,
                               "fewer messages are translated than --keep asks; nothing written");
      return kFindings;
    }
    return Write(TranslateSource(source_, paragraphs_, review_));
  }

  // Writes the report to the tool's output in each format, whereas Translate sends the same
  // findings to the messages. The exit code depends on errors alone, so a report with only
  // warnings still ends with 0.
  int Check() {
    if (options_.Format == "sarif") {
      context_.Output.Write(SarifReport());
    } else if (options_.Format == "json") {
      // Paths and texts go through JsonString, which supplies their quotes, while the severities
      // are literals that carry their own. A finding about the whole file keeps "line": 0 here,
      // where the gnu format leaves the number out.
      std::string json =
          JoinString({"{\"po\": ", JsonString(poPath_), ", \"source\": ", JsonString(sourcePath_),
                      ", \"findings\": ["});
      for (std::size_t i = 0; i < review_.Findings.size(); ++i) {
        const TranslationFinding& finding = review_.Findings[i];
        json += JoinString({i > 0 ? ", " : "", "{\"line\": ", std::to_string(finding.Line),
                            ", \"id\": ", JsonString(finding.Rule),
                            ", \"severity\": ", finding.IsError ? "\"error\"" : "\"warning\"",
                            ", \"message\": ", JsonString(finding.Text), "}"});
      }
      json +=
          JoinString({"], \"translated\": ", std::to_string(review_.Counts.Translated),
                      ", \"fuzzy\": ", std::to_string(review_.Counts.Fuzzy),
                      ", \"untranslated\": ", std::to_string(review_.Counts.Untranslated), "}\n"});
      context_.Output.Write(json);
    } else {
      for (const TranslationFinding& finding : review_.Findings) {
        std::string place = finding.Line > 0 ? JoinString({":", std::to_string(finding.Line)}) : "";
        context_.Output.Write(poPath_ + place + ": " + (finding.IsError ? "error: " : "warning: ") +
                              finding.Text + "\n");
      }
    }
    return review_.HasErrors() ? kFindings : 0;
  }

  // The findings as kolt-check's SARIF logs give its diagnostics, each at
  // its line of the PO file.
  std::string SarifReport() const {
    // Built on the first call and kept for later ones. The log lists each rule of the table, also
    // those without a finding.
    static const std::vector<SarifRule> rules = [] {
      std::vector<SarifRule> all;
      for (const TranslationRule& rule : TranslationRules()) {
        all.push_back({rule.Id, rule.Why, true, rule.IsError ? "error" : "warning"});
      }
      return all;
    }();
    SarifLog log("kolt-po", rules);
    for (const TranslationFinding& finding : review_.Findings) {
      log.BeginResult(finding.Rule, finding.IsError ? "error" : "warning", finding.Text, poPath_,
                      SarifRegion{.StartLine = finding.Line});
      log.EndResult();
    }
    return log.Take();
  }

  const PoOptions& options_;
  ToolContext& context_;
  std::string sourcePath_;
  // Stays empty for extract; Write relies on that when it lists the inputs.
  std::string poPath_;
  std::string source_;
  SourceParagraphs paragraphs_;
  PoCatalog catalog_;
  TranslationReview review_;
  // ChooseEncoding changes this only for a named encoding or the fallback, so the default stands
  // for a source found to be UTF-8.
  InputEncoding encoding_ = InputEncoding::kUtf8;
};

}  // namespace

// The parsed options stay in this frame until Run returns, as PoRun only refers to them.
int RunPoCommand(std::span<const std::string_view> arguments, ToolContext& context) {
  Result<PoOptions> options = ParsePoArguments(arguments);
  if (!options) return context.RefuseCommandLine(options.Error());
  return PoRun(options.Value(), context).Run();
}

}  // namespace kolt

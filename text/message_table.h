// The program's messages in both of its languages: one table, so that no
// message can be missing in either. A message is a piece of a line that
// the program puts together with names and numbers between them. Here,
// below every folder, so that the conversion's own warning is in it too.
#ifndef VELLOMAR_TEXT_MESSAGE_TABLE_H_
#define VELLOMAR_TEXT_MESSAGE_TABLE_H_

#include <span>
#include <string_view>

#include "text/message_language.h"

enum class Message {
  // The conversion's messages (driver.cc, messages.cc).
  kNotFoundStart,
  kNotFoundEnd,
  kUnknownOption,
  kMisplacedOption,
  kOptionEnd,
  kWarning,
  kQuestionFile,
  kQuestionEnd,
  kHelpFileNameEnd,
  kNewNamePrompt,
  kDoneStart,
  kDoneMiddle,
  kNoAnswer,
  kOverlongLine,
  kOverlongLineEnd,
  // The site's messages (site.cc, site_report.cc, site_refusals.cc), and
  // its progress line, which site_passes.cc is yet to take from here.
  kProgressReading,
  kProgressWriting,
  kProgressChecking,
  kProgressOf,
  kNoHelpFiles,
  kFileFailed,
  kSummaryFiles,
  kSummaryPages,
  kSummaryLinks,
  kSummaryUnresolved,
  kSummaryIndex,
  kOutdirStart,
  kOutdirMiddle,
  kOutdirEnd,
  kPageStart,
  kPageMiddle,
  kNothingWritten,
  kSamePageStart,
  kSamePageAnd,
  kSamePageMiddle,
  kFolderStart,
  kIsLink,
  kTakenByFile,
  kIsFolder,
  kIsDevice,
  // The check's findings and summaries (finding_text.cc).
  kSentTo,
  kNoTopics,
  kLink,
  kTopic,
  kNoTarget,
  kEmptyTarget,
  kLeadsTo,
  kCaseOnlyEnd,
  kLinkToTopic,
  kOfFarHelp,
  kOtherFile,
  kAlreadyAtLine,
  kTopics,
  kAnd,
  kAtLine,
  kTwinsEnd,
  kUnreachedStart,
  kUnreachedEnd,
  kIncomplete,
  kLongLine,
  kOverlong,
  kAlias,
  kWhichIsMissing,
  kSplitLink,
  kNoFileEnd,
  kInFolder,
  kInFile,
  kNoSuchTopic,
  kUntranslatedEnd,
  kUntranslatedInto,
  kUntranslatedOnlyIn,
  kUntranslatedOthers,
  kErrors,
  kWarnings,
  kNotes,
  // The usage screen and --help (usage.cc).
  kScreenPurpose1,
  kScreenPurpose2,
  kScreenPurpose3,
  kScreenUsage,
  kScreenWhere,
  kScreenHlfFile,
  kScreenHtmFile,
  kScreenExample,
  kScreenAuthor,
  kScreenLatest,
  kScreenPointer,
  kOptionsTitle,
  kOptionStandardOutput,
  kOptionVersion,
  kOptionCheck,
  kOptionMainHelp,
  kOptionSite,
  kOptionJobs,
  kOptionUtf8,
  kOptionStrict,
  kOptionLayout,
  kOptionWidth,
  kOptionEndOfOptions,
  kOptionHelp,
  kLanguageInForce,
  kLanguageByLocale,
  kLanguageByLocaleValues,
  kLanguageByCodePage,
  kLanguageByCodePageValues,
  kCount,
};

// One row of the table: the Russian text in code page 866, byte for byte
// the program's texts of old, and the English one in ASCII, which every
// console conversion passes on unchanged.
struct MessageTexts {
  Message message;
  const char* russian;
  const char* english;
};

// The text of a message in the language.
std::string_view Text(Message message, Language language);

// Every row, in the order of Message.
std::span<const MessageTexts> AllMessages();

#endif  // VELLOMAR_TEXT_MESSAGE_TABLE_H_

#include "settings/settings_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/ascii_case.h"
#include "base/diagnostics.h"
#include "launcher/launch_state.h"
#include "platform/platform.h"

const wchar_t LauncherSettingsFileName[] = L"launcher_settings.cfg";
static const std::size_t ReadChunkSize = 64 * 1024;

// Even, so that a UTF-16 unit never straddles two blocks.
static const std::size_t LineBlockSize = 16 * 1024;

void LowerSettingsKey(std::wstring& key) {
  for (wchar_t& c : key) c = LowerAscii(c);
}

namespace {

// The code units of the line rules: a byte for a file without a mark and
// for UTF-8 (whose multi-byte characters hold no byte below 128, so LF, CR,
// 26 and '=' are found among the bytes as they are), two bytes for UTF-16.
struct ByteUnits {
  static const std::size_t Size = 1;
  static unsigned Value(const unsigned char* unit) { return unit[0]; }
};
struct Utf16LeUnits {
  static const std::size_t Size = 2;
  static unsigned Value(const unsigned char* unit) { return unit[0] | unit[1] << 8; }
};
struct Utf16BeUnits {
  static const std::size_t Size = 2;
  static unsigned Value(const unsigned char* unit) { return unit[0] << 8 | unit[1]; }
};

std::size_t UnitSize(SettingsEncoding encoding) {
  return encoding == SettingsEncoding::Utf16Le || encoding == SettingsEncoding::Utf16Be ? 2 : 1;
}

// The offset of the first '=' among `count` bytes, or npos.
template <typename Units>
std::size_t FindEquals(const char* bytes, std::size_t count) {
  if constexpr (Units::Size == 1) {
    const void* equals = std::memchr(bytes, '=', count);
    return equals == nullptr ? std::string::npos : static_cast<const char*>(equals) - bytes;
  }
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  for (std::size_t at = 0; at < count; at += Units::Size) {
    if (Units::Value(data + at) == '=') return at;
  }
  return std::string::npos;
}

template <typename Units>
void AppendLineBytes(SettingsReadState& state, const char* bytes, std::size_t count) {
  if (state.EqualsAt == std::string::npos) {
    const std::size_t equals = FindEquals<Units>(bytes, count);
    if (equals != std::string::npos) state.EqualsAt = state.LineLength + equals;
  }
  state.LineLength += count;
  while (count > 0) {
    if (state.LineBlocks.empty() || state.LineBlocks.back().size() == LineBlockSize) {
      // The first block grows with the line, so that a short file costs
      // little; a line that needs more blocks is long, and they come whole.
      state.LineBlocks.emplace_back();
      if (state.LineBlocks.size() > 1) state.LineBlocks.back().reserve(LineBlockSize);
    }
    std::string& block = state.LineBlocks.back();
    const std::size_t taken = std::min(count, LineBlockSize - block.size());
    block.append(bytes, taken);
    bytes += taken;
    count -= taken;
  }
}

// Calls `take` with each piece of the line's bytes `from` to `to`, as the
// blocks hold them.
template <typename Take>
void ForEachPiece(const SettingsReadState& state, std::size_t from, std::size_t to, Take take) {
  for (std::size_t at = from; at < to;) {
    const std::string& block = state.LineBlocks[at / LineBlockSize];
    const std::size_t offset = at % LineBlockSize;
    const std::size_t count = std::min(to - at, block.size() - offset);
    take(reinterpret_cast<const unsigned char*>(block.data() + offset), count);
    at += count;
  }
}

// UTF-8 characters of the line, made at their exact length when they are
// well-formed: counted first, so that text of several-byte characters costs
// no room it does not fill.
std::wstring Utf8LineText(SettingsReadState& state, std::size_t from, std::size_t to) {
  std::size_t characters = 0;
  ForEachPiece(state, from, to, [&](const unsigned char* bytes, std::size_t count) {
    characters += CountUtf8Characters(bytes, count);
  });
  std::wstring text(characters, L'\0');
  std::wstring spill;  // ill-formed text may give more than was counted
  std::size_t out = 0;
  Utf8Decoder decoder;
  const auto decode = [&](const unsigned char* bytes, std::size_t count, bool finish) {
    if (out + count + 1 <= text.size()) {
      out +=
          finish ? FinishUtf8(decoder, &text[out]) : DecodeUtf8(decoder, bytes, count, &text[out]);
      return;
    }
    spill.resize(count + 1);
    const std::size_t made =
        finish ? FinishUtf8(decoder, &spill[0]) : DecodeUtf8(decoder, bytes, count, &spill[0]);
    if (out + made > text.size()) text.resize(out + made);
    std::copy(spill.begin(), spill.begin() + made, text.begin() + out);
    out += made;
  };
  ForEachPiece(state, from, to,
               [&](const unsigned char* bytes, std::size_t count) { decode(bytes, count, false); });
  decode(nullptr, 0, true);
  state.Replaced += decoder.Replaced;
  text.resize(out);
  return text;
}

// UTF-16 characters of the line, one a unit.
std::wstring Utf16LineText(const SettingsReadState& state, std::size_t from, std::size_t to) {
  std::wstring text((to - from) / 2, L'\0');
  std::size_t out = 0;
  ForEachPiece(state, from, to, [&](const unsigned char* bytes, std::size_t count) {
    DecodeUtf16(bytes, count, state.Encoding == SettingsEncoding::Utf16Be, &text[out]);
    out += count / 2;
  });
  return text;
}

// Characters of the line made from its bytes `from` to `to` of a file
// without a mark, each byte widened to its own code.
std::wstring WidenedLineText(const SettingsReadState& state, std::size_t from, std::size_t to) {
  std::wstring text(to - from, L'\0');
  std::size_t out = 0;
  for (std::size_t at = from; at < to;) {
    const std::string& block = state.LineBlocks[at / LineBlockSize];
    const std::size_t offset = at % LineBlockSize;
    const std::size_t count = std::min(to - at, block.size() - offset);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(block.data() + offset);
    for (std::size_t i = 0; i < count; ++i) text[out++] = static_cast<wchar_t>(bytes[i]);
    at += count;
  }
  return text;
}

// Characters of the line made from its bytes `from` to `to`, at their exact
// length. The file without a mark, read as it always was, takes the short
// way.
inline std::wstring LineText(SettingsReadState& state, std::size_t from, std::size_t to) {
  if (state.Encoding == SettingsEncoding::Bytes) return WidenedLineText(state, from, to);
  if (state.Encoding == SettingsEncoding::Utf8) return Utf8LineText(state, from, to);
  return Utf16LineText(state, from, to);
}

void EndLine(SettingsReadState& state, SettingsTable& table) {
  const bool hasEquals = state.EqualsAt != std::string::npos;
  const std::size_t keyEnd = hasEquals ? state.EqualsAt : state.LineLength;
  const std::size_t valueStart = hasEquals ? state.EqualsAt + UnitSize(state.Encoding) : 0;
  const std::size_t replacedBefore = state.Replaced;
  std::wstring key = LineText(state, 0, keyEnd);
  if (state.LineObserver != nullptr) {
    const std::wstring value = LineText(state, valueStart, state.LineLength);
    state.LineObserver(state.ObserverContext, key, value, hasEquals,
                       state.Replaced != replacedBefore);
  }
  LowerSettingsKey(key);
  // The first line with a key wins: a later one is dropped before its value
  // is made.
  const SettingsTable::iterator place = table.lower_bound(key);
  if (place == table.end() || place->first != key) {
    std::wstring value = LineText(state, valueStart, state.LineLength);
    table.emplace_hint(place, std::move(key), std::move(value));
  }
  // Keep one block for the next line; give back the room of a long one.
  state.LineBlocks.resize(std::min<std::size_t>(state.LineBlocks.size(), 1));
  if (!state.LineBlocks.empty()) state.LineBlocks[0].clear();
  state.LineLength = 0;
  state.EqualsAt = std::string::npos;
}

// The CR held back, now known not to end its line, becomes a character.
template <typename Units>
void KeepPendingReturn(SettingsReadState& state) {
  unsigned char unit[2] = {'\r', 0};
  // UTF-16BE puts the high byte first.
  if (Units::Value(unit) != '\r') {
    unit[0] = 0;
    unit[1] = '\r';
  }
  state.PendingReturn = false;
  AppendLineBytes<Units>(state, reinterpret_cast<const char*>(unit), Units::Size);
}

bool IsLineUnit(unsigned unit) { return unit != '\n' && unit != '\r' && unit != 26; }

// The line rules on whole units: `count` is a multiple of the unit size.
template <typename Units>
void FeedUnits(SettingsReadState& state, const char* bytes, std::size_t count,
               SettingsTable& table) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t at = 0;
  while (at < count && !state.Ended) {
    // A CR directly before LF is dropped; any other CR is a character.
    if (state.PendingReturn && Units::Value(data + at) != '\n') KeepPendingReturn<Units>(state);
    state.PendingReturn = false;
    std::size_t end = at;
    while (end < count && IsLineUnit(Units::Value(data + end))) end += Units::Size;
    AppendLineBytes<Units>(state, bytes + at, end - at);
    if (end == count) break;
    const unsigned special = Units::Value(data + end);
    if (special == 26) {
      state.Ended = true;
    } else if (special == '\r') {
      state.PendingReturn = true;
    } else {
      EndLine(state, table);
    }
    at = end + Units::Size;
  }
}

// UTF-16 bytes in any number: a unit cut between two pieces waits for its
// second byte.
template <typename Units>
void FeedUtf16(SettingsReadState& state, const char* bytes, std::size_t count,
               SettingsTable& table) {
  if (count == 0) return;
  if (state.HasOddByte) {
    const char unit[2] = {state.OddByte, bytes[0]};
    state.HasOddByte = false;
    FeedUnits<Units>(state, unit, 2, table);
    ++bytes;
    --count;
  }
  const std::size_t whole = count & ~static_cast<std::size_t>(1);
  FeedUnits<Units>(state, bytes, whole, table);
  if (whole < count && !state.Ended) {
    state.HasOddByte = true;
    state.OddByte = bytes[whole];
  }
}

void FeedDecided(SettingsReadState& state, const char* bytes, std::size_t count,
                 SettingsTable& table) {
  switch (state.Encoding) {
    case SettingsEncoding::Utf16Le:
      FeedUtf16<Utf16LeUnits>(state, bytes, count, table);
      break;
    case SettingsEncoding::Utf16Be:
      FeedUtf16<Utf16BeUnits>(state, bytes, count, table);
      break;
    default:
      FeedUnits<ByteUnits>(state, bytes, count, table);
      break;
  }
}

// Once the first bytes tell, the bytes held back for it are read: all of
// them for a file without a mark, none (the mark itself) for a marked one.
void DecideEncoding(SettingsReadState& state, bool complete, SettingsTable& table) {
  std::size_t markLength = 0;
  state.Encoding =
      EncodingOfMark(state.MarkBytes.data(), state.MarkBytes.size(), complete, markLength);
  if (state.Encoding == SettingsEncoding::Undecided) return;
  const std::string held = state.MarkBytes.substr(markLength);
  state.MarkBytes.clear();
  FeedDecided(state, held.data(), held.size(), table);
}

}  // namespace

void FeedSettingsBytes(SettingsReadState& state, const char* bytes, std::size_t count,
                       SettingsTable& table) {
  while (state.Encoding == SettingsEncoding::Undecided && count > 0) {
    state.MarkBytes += *bytes++;
    --count;
    DecideEncoding(state, false, table);
  }
  FeedDecided(state, bytes, count, table);
}

void FinishSettingsBytes(SettingsReadState& state, SettingsTable& table) {
  if (state.Encoding == SettingsEncoding::Undecided) DecideEncoding(state, true, table);
  // A last odd byte of a UTF-16 file is half a character: it is dropped.
  state.DroppedOddByte = state.HasOddByte;
  state.HasOddByte = false;
  // A CR that no LF followed stays a character of the last line.
  if (state.PendingReturn) {
    if (state.Encoding == SettingsEncoding::Utf16Le) {
      KeepPendingReturn<Utf16LeUnits>(state);
    } else if (state.Encoding == SettingsEncoding::Utf16Be) {
      KeepPendingReturn<Utf16BeUnits>(state);
    } else {
      KeepPendingReturn<ByteUnits>(state);
    }
  }
  if (state.LineLength > 0) EndLine(state, table);
}

void ParseSettings(const std::string& bytes, SettingsTable& table) {
  SettingsReadState state;
  FeedSettingsBytes(state, bytes.data(), bytes.size(), table);
  FinishSettingsBytes(state, table);
}

void LoadLauncherSettings() {
  void* file = OpenSharedFile(LauncherSettingsFileName);
  if (file == nullptr) return;
  std::string chunk(ReadChunkSize, '\0');
  SettingsReadState state;
  for (;;) {
    const std::size_t count = ReadFileChunk(file, &chunk[0], chunk.size());
    if (count == 0) break;
    FeedSettingsBytes(state, chunk.data(), count, LauncherSettings);
    if (state.Ended) break;
  }
  FinishSettingsBytes(state, LauncherSettings);
  CloseFile(file);
  // A file without a mark is read as it always was, and says nothing.
  const wchar_t* encoding = EncodingName(state.Encoding);
  if (encoding != nullptr) Report("SettingsEncoding=%s\n", {encoding});
}

const std::wstring* FindSetting(const wchar_t* key) {
  const SettingsTable::const_iterator found = LauncherSettings.find(std::wstring(key));
  return found == LauncherSettings.end() ? nullptr : &found->second;
}

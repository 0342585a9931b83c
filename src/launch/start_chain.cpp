#include "launch/start_chain.h"

#include "base/diagnostics.h"
#include "platform/platform.h"

const wchar_t StartChainVariable[] = L"LAUNCHER_START_CHAIN";

namespace {

// A decimal number that ends at a blank or the text's end; false for none.
bool ReadNumber(const std::wstring& text, std::size_t& at, unsigned long& number) {
  const std::size_t start = at;
  number = 0;
  while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && at - start < 10) {
    number = number * 10 + static_cast<unsigned long>(text[at] - L'0');
    ++at;
  }
  return at > start && (at == text.size() || text[at] == L' ');
}

}  // namespace

unsigned long PlaceInChain(const std::wstring* inherited, unsigned long now) {
  if (inherited == nullptr) return 1;
  std::size_t at = 0;
  unsigned long place = 0;
  unsigned long then = 0;
  if (!ReadNumber(*inherited, at, place) || at == inherited->size()) return 1;
  ++at;
  if (!ReadNumber(*inherited, at, then) || at != inherited->size() || place == 0) return 1;
  // Unsigned, so that a tick count that wrapped between the two still
  // gives the time between them.
  const unsigned long since = static_cast<unsigned long>(now - then) & 0xFFFFFFFFul;
  if (since > StartChainWindow) return 1;
  return place > StartChainLongest ? StartChainLongest + 1 : place + 1;
}

std::wstring StartChainValue(unsigned long place, unsigned long now) {
  return DecimalText(place) + L' ' + DecimalText(now & 0xFFFFFFFFul);
}

bool MarkStartInChain(unsigned long& place) {
  const unsigned long now = SystemTickCount();
  std::wstring inherited;
  place =
      PlaceInChain(QueryEnvironmentText(StartChainVariable, inherited) ? &inherited : nullptr, now);
  if (place > StartChainLongest) return false;
  SetEnvironmentText(StartChainVariable, StartChainValue(place, now).c_str());
  return true;
}

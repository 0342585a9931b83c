// Reads store files with the launcher's readers and prints one line a file,
// for the tests that compare them with reference readers:
//   store_reader_tool steam|gog|gog-bytewise FILE...
// steam: "1 installdir<TAB>language", or "0" for a file not well-formed
// (the language is UserConfig's, else MountedConfig's; "-" for none).
// gog: "1 base<TAB>language", or "0" ("-" for no language); gog-bytewise
// the same, read as on a processor without SSE2.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stores/gog_info.h"
#include "stores/keyvalues.h"

int main(int argc, char** argv) {
  const std::string kind = argc < 2 ? "" : argv[1];
  if (kind != "steam" && kind != "gog" && kind != "gog-bytewise") {
    std::fprintf(stderr, "usage: store_reader_tool steam|gog|gog-bytewise FILE...\n");
    return 2;
  }
  const bool steam = kind == "steam";
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "store_reader_tool: cannot read %s\n", argv[i]);
      return 2;
    }
    const std::string read((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // In a block of exactly the file's size, so that the sanitizer sees a
    // read past its end, as a string's larger block would hide it.
    const std::vector<char> bytes(read.begin(), read.end());
    std::string line;
    if (steam) {
      const SteamManifest manifest = ReadSteamManifest(bytes.data(), bytes.size());
      const std::string& language =
          manifest.UserLanguage.empty() ? manifest.MountedLanguage : manifest.UserLanguage;
      line = !manifest.WellFormed ? "0"
                                  : "1 " + (manifest.HasInstallDir ? manifest.InstallDir : "-") +
                                        "\t" + (language.empty() ? "-" : language);
    } else {
      const GogInfo info = ReadGogInfo(bytes.data(), bytes.size(), kind == "gog");
      line = !info.WellFormed ? "0"
                              : std::string("1 ") + (info.BaseGame ? "1" : "0") + "\t" +
                                    (info.HasLanguage ? info.Language : "-");
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}

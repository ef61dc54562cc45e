// libFuzzer target for the link addresses: no input may crash the reader, and every address it
// builds is a plain web address (a scheme, no spaces or control characters).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "fuzz/FuzzSupport.h"
#include "src/services/Links.h"

using fuzzsupport::Check;

namespace {

bool PlainAddress(const std::string& s) {
  const bool scheme = s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
  return scheme &&
         std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::Input(data, size);
  const Links links = Links::Parse(text);
  for (const std::string& page : {links.StorePage("https"), links.StorePage("http"), links.facebook,
                                  links.twitter, links.privacyPolicy}) {
    Check(page.empty() || PlainAddress(page), "a link is a plain web address");
  }
  for (const MoreGameEntry& game : links.moreGames) {
    Check(!game.key.empty() && !game.name.empty(), "a kept entry has a key and a name");
    Check(PlainAddress(links.MoreGamePage(game.key)) || links.storeHost.empty(),
          "a kept entry's page is a plain web address");
  }
  fuzzsupport::CheckLogLinesShort();
  return 0;
}

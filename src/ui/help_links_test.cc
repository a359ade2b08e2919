/*
 * Checks that each Help command hands its expected target to a recording opener, that a missing
 * manual or opener opens nothing, and that a failed showing passes the manual's path to
 * cannotShow.
 */
#include "ui/help_links.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/product.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

TEST(HelpLinksTest, EachCommandOpensItsTarget) {
  fixture::ScratchFolder root;
  std::filesystem::create_directories(root.File("bin"));
  std::filesystem::create_directories(root.File("share/doc/rondix"));
  const std::string manual = root.File("share/doc/rondix/manual.html");
  // The only manual in the scratch tree, under share/doc/rondix, so it is the one OpenManual finds
  // from bin/.
  std::ofstream(manual) << "<html></html>";

  std::vector<std::string> opened;
  const OpenTarget open = [&](const std::string& target) { opened.push_back(target); };
  std::vector<std::string> cannotShow;
  OpenManual(
      root.File("bin/"),
      [&](const std::string& path, const std::function<void()>&) { opened.push_back(path); },
      [&](const std::string& path) { cannotShow.push_back(path); });
  // The two plain openers append after the manual, which fixes the order the expectation below
  // checks.
  SendFeedback(open);
  VisitHomepage(open);
  EXPECT_EQ(opened, (std::vector<std::string>{
                        manual,
                        "mailto:" + std::string(kSupportEmail) +
                            "?subject=Pelloran TGA to PNG 2.9 Feedback",
                        std::string(kMakerSite) + "/rondix/",
                    }));
  EXPECT_TRUE(cannotShow.empty());
  OpenManual(root.File("bin/"), nullptr, nullptr);  // no opener: nothing happens

  // No program showed it (no browser): its path is named.
  OpenManual(
      root.File("bin/"), [](const std::string&, const std::function<void()>& failed) { failed(); },
      [&](const std::string& path) { cannotShow.push_back(path); });
  // Only the call whose opener reports failure at once adds to cannotShow; the first call and the
  // opener-less one add nothing.
  EXPECT_EQ(cannotShow, std::vector<std::string>{manual});
}

TEST(HelpLinksTest, WithoutAManualNothingOpens) {
  fixture::ScratchFolder root;
  std::vector<std::string> opened;
  std::vector<std::string> cannotShow;
  // The scratch folder holds no manual, so neither the opener nor cannotShow is called.
  OpenManual(
      root.File("bin/"),
      [&](const std::string& path, const std::function<void()>&) { opened.push_back(path); },
      [&](const std::string& path) { cannotShow.push_back(path); });
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(cannotShow.empty());
}

}  // namespace
}  // namespace rondix

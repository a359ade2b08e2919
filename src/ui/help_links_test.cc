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
  std::ofstream(manual) << "<html></html>";

  std::vector<std::string> opened;
  const OpenTarget open = [&](const std::string& target) { opened.push_back(target); };
  OpenManual(root.File("bin/"), open);
  SendFeedback(open);
  VisitHomepage(open);
  EXPECT_EQ(opened, (std::vector<std::string>{
                        manual,
                        "mailto:" + std::string(kSupportEmail) +
                            "?subject=Pelloran TGA to PNG 2.9 Feedback",
                        std::string(kMakerSite) + "/rondix/",
                    }));
  OpenManual(root.File("bin/"), nullptr);  // no opener: nothing happens
}

TEST(HelpLinksTest, WithoutAManualNothingOpens) {
  fixture::ScratchFolder root;
  std::vector<std::string> opened;
  OpenManual(root.File("bin/"), [&](const std::string& target) { opened.push_back(target); });
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace rondix

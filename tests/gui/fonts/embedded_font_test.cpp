#include "gui/fonts/EmbeddedFont.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

TEST(EmbeddedFont, IsTheWholeTrueTypeFileWithItsTables) {
  std::ifstream file(NURVA_MONO_FONT_TTF, std::ios::binary);
  const std::vector<unsigned char> disk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(disk.size(), 100000u);
  ASSERT_EQ(aem::kMonoFontTtfSize, disk.size());
  EXPECT_TRUE(std::equal(disk.begin(), disk.end(), aem::kMonoFontTtf));
  // TrueType outlines (sfnt version 1.0), with the tables a rasteriser needs.
  EXPECT_EQ(BigEndian32(aem::kMonoFontTtf), 0x00010000u);
  const int tables = aem::kMonoFontTtf[4] << 8 | aem::kMonoFontTtf[5];
  std::vector<std::string> tags;
  for (int i = 0; i < tables; ++i) tags.emplace_back(reinterpret_cast<const char*>(aem::kMonoFontTtf + 12 + 16 * i), 4);
  for (const char* tag : {"cmap", "glyf", "head", "hmtx", "loca"})
    EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
}

TEST(EmbeddedFont, PixelSizeFollowsTheDisplayScale) {
  const std::pair<float, int> cases[] = {{1.0f, 13}, {1.5f, 20}, {2.0f, 26}, {1.25f, 16}, {0.5f, 7}};
  for (const auto& [scale, pixels] : cases) EXPECT_EQ(aem::MonoFontPixels(scale), pixels) << scale;
}

// Dear ImGui reads the font in place (the atlas must not own the program's bytes) and builds an
// atlas in which every glyph has the same advance.
TEST(EmbeddedFont, BuildsAMonospaceAtlasInAHeadlessContext) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.Fonts->Clear();
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  const int pixels = aem::MonoFontPixels(1.5f);
  ImFont* font = io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(aem::kMonoFontTtf),
                                                static_cast<int>(aem::kMonoFontTtfSize), static_cast<float>(pixels),
                                                &config);
  ASSERT_NE(font, nullptr);
  unsigned char* atlas = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&atlas, &w, &h);
  ASSERT_NE(atlas, nullptr);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_TRUE(font->IsLoaded());
  EXPECT_EQ(font->FontSize, 20.0f);
  const ImFontGlyph* m = font->FindGlyphNoFallback('M');
  const ImFontGlyph* i = font->FindGlyphNoFallback('i');
  ASSERT_NE(m, nullptr);
  ASSERT_NE(i, nullptr);
  EXPECT_GT(m->AdvanceX, 0.0f);
  EXPECT_EQ(m->AdvanceX, i->AdvanceX);
  EXPECT_EQ(m->AdvanceX, font->FindGlyph(u'\u00e9')->AdvanceX);

  // A frame draws text with it.
  io.DisplaySize = ImVec2(400, 200);
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  EXPECT_NEAR(ImGui::CalcTextSize("NURVA").x, 5 * m->AdvanceX, 1.0f);  // widths are rounded up
  ImGui::EndFrame();
  io.Fonts->Clear();
  ImGui::DestroyContext();
  // The program's bytes are untouched after the atlas is gone.
  EXPECT_EQ(BigEndian32(aem::kMonoFontTtf), 0x00010000u);
}

}  // namespace

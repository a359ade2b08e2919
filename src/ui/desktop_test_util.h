// What a main window needs in a test, made as a start makes it: default settings (to be
// changed before the window opens), an empty project, the built-in texts and pictures.
#pragma once
#include "ui/image_sets.h"
#include "ui/main_window.h"

namespace rondix::fixture {

struct TestDesktop {
  TestDesktop() { ResetSettings(settings, false); }

  // The pictures are loaded at the toolbar size the settings hold now.
  DesktopContext Context() {
    LoadBuiltInImages(images, ToolbarIconPixels(settings.Int(setting::kUiSize)));
    return {settings, project, strings, dialogs, images, {}};
  }

  SettingsStore settings;
  Project project;
  StringTable strings;
  DesktopDialogs dialogs;
  ImageSets images;
};

}  // namespace rondix::fixture

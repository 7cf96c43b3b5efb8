/*
 * Ties string names to the data members of Menu in a component registry, so that authored values
 * can reach the fields by name. The work is one chained expression: the add call opens the entry
 * for Menu, and the field calls that follow each pair a name with a pointer to member. No field is
 * read or written here; a Menu object isn't even needed when this runs.
 */
#include "game/menu/menu_components.h"

#include "engine/assets/registry.h"
#include "engine/audio/audio_clip.h"
#include "engine/gui/style.h"
#include "engine/assets/texture.h"
#include "game/menu/menu.h"

namespace game {

void registerMenuComponents(engine::ComponentRegistry& r) {
  // Each string repeats its member's spelling to the letter, BackBroundTexture included. The two
  // are independent, though: the compiler checks the member pointer but not the string, so
  // renaming a member breaks the build here, while a changed string compiles and only stops
  // matching data that uses the old name.
  r.add<Menu>("Menu")
      .field("CreditsStyle", &Menu::CreditsStyle)
      .field("TutorialStyle", &Menu::TutorialStyle)
      .field("MainButtonStyle", &Menu::MainButtonStyle)
      .field("MainButtonSkin", &Menu::MainButtonSkin)
      .field("BackBroundTexture", &Menu::BackBroundTexture)
      .field("LoadingTexture", &Menu::LoadingTexture)
      .field("LoadingStyleZ1", &Menu::LoadingStyleZ1)
      .field("LoadingStyleZ0", &Menu::LoadingStyleZ0)
      .field("ByTexture", &Menu::ByTexture)
      .field("CreditsTexture", &Menu::CreditsTexture)
      .field("StarTexture", &Menu::StarTexture)
      .field("StarOffTexture", &Menu::StarOffTexture)
      .field("StatsIcon", &Menu::StatsIcon)
      .field("DailyIcon", &Menu::DailyIcon)
      .field("MyLevelsIcon", &Menu::MyLevelsIcon)
      .field("ButtonStyleNewGame", &Menu::ButtonStyleNewGame)
      .field("ButtonStyleLevels", &Menu::ButtonStyleLevels)
      .field("ButtonStyleCredits", &Menu::ButtonStyleCredits)
      .field("ButtonStyleExit", &Menu::ButtonStyleExit)
      .field("ButtonStyleBack", &Menu::ButtonStyleBack)
      .field("ButtonStyleNext", &Menu::ButtonStyleNext)
      .field("ButtonStyleTutorial", &Menu::ButtonStyleTutorial)
      .field("ButtonStyleFBLike", &Menu::ButtonStyleFBLike)
      .field("ButtonStyleLock", &Menu::ButtonStyleLock)
      .field("ButtonStyleUnLock", &Menu::ButtonStyleUnLock)
      .field("ButtonStylePagePrev", &Menu::ButtonStylePagePrev)
      .field("ButtonStylePageNext", &Menu::ButtonStylePageNext)
      .field("TutorialPictures", &Menu::TutorialPictures)
      .field("LockedSound", &Menu::LockedSound)
      .field("StoreSearchAddress", &Menu::StoreSearchAddress)
      .field("StoreSearchTerm", &Menu::StoreSearchTerm);
}

}  // namespace game

#include "LyricsPage.h"

#include "browser/HTMLControl.h"
#include "address/LyricsAddress.h"
#include "ModuleState.h"
#include "PlayerController.h"
#include "SiteHost.h"

void ShowTrackPage() {
  // A thread whose view has closed, or been replaced by a newer view, does
  // nothing: every control is used on its own thread only.
  HTMLControl *current = currentControl.load();
  HTMLControl *own = ThreadControl();
  if (!current || current != own) return;

  PlayerController *player = PlayerController::GetInstance();
  if (own->IsBusy()) {
    pendingNavigation = true;
    return;
  }
  // One statement per question keeps the order in which the player is asked.
  std::string version = player->GetVersionString();
  std::string title = player->GetEncodedMetadata("Title", player->GetListPosition());
  std::string titleAgain = player->GetEncodedMetadata("Title", player->GetListPosition());
  std::string artist = player->GetEncodedMetadata("Artist", player->GetListPosition());
  int seconds = player->GetTrackLengthSeconds();

  own->Navigate(LyricsPageAddress(SiteHost(), version, title, titleAgain, artist, seconds).c_str());
  pendingNavigation = false;
}

void ShowStartPage() {
  if (PlayerController::GetInstance()->GetPlayState() == 1) {
    ShowTrackPage();
    return;
  }
  if (HTMLControl *own = ThreadControl()) own->Navigate(HomePageAddress(SiteHost()).c_str());
}

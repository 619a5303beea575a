// The lyrics page of the playing track and a new view's start page; both run
// on a view's browser thread.
#pragma once

void ShowTrackPage();
void ShowStartPage();

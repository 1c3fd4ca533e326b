// ShowMessage: the platform's plain message box.
#pragma once

#include <string>

// A modal box with the text and one OK button, captioned with the application title; returns when
// the user has closed it.
void ShowMessage(const std::string& Msg);

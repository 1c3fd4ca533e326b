// The display language Windows names, as the catalogs are named; the environment wins where it names one.
#include "platform/system/windows/Languages.h"

#include <gtest/gtest.h>

#include "support/Environment.h"

namespace {

TEST(WindowsLanguage, LocaleNamesBecomeTheCatalogsNames) {
  const struct {
    const wchar_t* Windows;
    const char* Gettext;
  } cases[] = {
      {L"bg-BG", "bg_BG"}, {L"en-US", "en_US"},        {L"bg", "bg"},
      {L"sr-Latn-RS", "sr_RS@latin"}, {L"sr-Cyrl-RS", "sr_RS"}, {L"es-419", "es_419"},
      {L"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GettextLanguage(c.Windows), c.Gettext) << c.Gettext;
}

TEST(WindowsLanguage, AnyOfTheVariablesNamesTheLanguage) {
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  testenv::TScopedEnv a(names[0], nullptr), b(names[1], nullptr), c(names[2], nullptr), d(names[3], nullptr);
  EXPECT_FALSE(EnvironmentNamesLanguage());
  for (const char* name : names) {
    SCOPED_TRACE(name);
    testenv::TScopedEnv set(name, "bg_BG.UTF-8");
    EXPECT_TRUE(EnvironmentNamesLanguage());
  }
  const testenv::TScopedEnv empty("LANG", "");
  EXPECT_FALSE(EnvironmentNamesLanguage());
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/system/SysUtils.h"
#include "support/HeadlessApp.h"

namespace {

TEST(ControlTree, AControlCannotBecomeItsOwnAncestor) {
  THeadlessApp app;
  TTestForm form(nullptr);
  auto* outer = new TCustomControl(nullptr);
  auto* inner = new TCustomControl(nullptr);
  outer->SetParent(&form);
  inner->SetParent(outer);
  EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
  EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
  EXPECT_EQ(outer->Parent(), &form);
  EXPECT_TRUE(IsWithin(inner, &form));
  EXPECT_FALSE(IsWithin(outer, inner));
}

TEST(ControlTree, ForgettingAFocusedSubtreeClearsTheFormsActiveControl) {
  THeadlessApp app;
  TTestForm* form = nullptr;
  app.App->CreateForm(form);
  auto* outer = new TCustomControl(nullptr);
  auto* inner = new TCustomControl(nullptr);
  outer->SetParent(form);
  inner->SetParent(outer);
  inner->SetFocus();
  ASSERT_EQ(form->ActiveControl(), inner);
  delete outer;
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(form->ControlCount(), 0);
}

}  // namespace

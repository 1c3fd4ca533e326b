// The program as a screen reader reads it through ATK: the frame named by its title, the picture
// buttons with their names, states, places and action, the focus as it moves, the message box as an
// alert; read with ATK's own functions, without a bus.
#include "platform/ui/accessibility/atk/AtkTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/VOLPDesignButton.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/core/Dialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "support/HeadlessApp.h"

namespace {

std::string Name(AtkObject* O) {
  const char* n = atk_object_get_name(O);
  return n ? n : "";
}

// A child, borrowed: the tree keeps its nodes.
AtkObject* Child(AtkObject* O, int I) {
  AtkObject* c = atk_object_ref_accessible_child(O, I);
  if (c) g_object_unref(c);
  return c;
}

bool Has(AtkObject* O, AtkStateType State) {
  AtkStateSet* set = atk_object_ref_state_set(O);
  const bool has = atk_state_set_contains_state(set, State);
  g_object_unref(set);
  return has;
}

class AtkTree : public ::testing::Test {
 protected:
  void SetUp() override {
    app.App->CreateForm(form);
    form->SetCaption("Board");
    for (int i = 0; i < 3; ++i) {
      auto* b = new TVOLPDesignButton(nullptr);
      b->SetParent(form);
      b->SetBounds(10 + 100 * i, 20, 80, 40);
      b->SetCaption(i == 0 ? "&Apple" : "");
      b->SetTabStop(true);
      b->OnClick = [this, i](TObject*) { clicks.push_back(i); };
      buttons.push_back(b);
    }
    buttons[1]->SetAccessibleName("Ball");
    buttons[2]->SetAccessibleName("Picture 3");
    form->Show();
    app.App->ProcessMessages();
    root = AccessibleRoot(*app.App);
  }

  THeadlessApp app;
  TTestForm* form = nullptr;
  std::vector<TVOLPDesignButton*> buttons;
  std::vector<int> clicks;
  AtkObject* root = nullptr;
};

TEST_F(AtkTree, AFrameOfPushButtonsNamedByTheirWords) {
  EXPECT_EQ(atk_object_get_role(root), ATK_ROLE_APPLICATION);
  ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
  AtkObject* frame = Child(root, 0);
  EXPECT_EQ(atk_object_get_role(frame), ATK_ROLE_FRAME);
  EXPECT_EQ(Name(frame), "Board");
  EXPECT_TRUE(Has(frame, ATK_STATE_SHOWING));
  ASSERT_EQ(atk_object_get_n_accessible_children(frame), 3);
  const char* names[] = {"Apple", "Ball", "Picture 3"};  // the caption without its mark, or the name set
  for (int i = 0; i < 3; ++i) {
    AtkObject* b = Child(frame, i);
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(atk_object_get_role(b), ATK_ROLE_PUSH_BUTTON);
    EXPECT_EQ(Name(b), names[i]);
    EXPECT_EQ(atk_object_get_parent(b), frame);
    EXPECT_EQ(atk_object_get_index_in_parent(b), i);
    EXPECT_TRUE(Has(b, ATK_STATE_FOCUSABLE));
    EXPECT_TRUE(Has(b, ATK_STATE_SHOWING));
    EXPECT_FALSE(Has(b, ATK_STATE_FOCUSED));
    EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(b)), 1);
  }
  // A button that something covers whole is not showing.
  buttons[0]->SetBounds(110, 20, 80, 40);
  buttons[0]->SendToBack();
  EXPECT_FALSE(Has(Child(frame, 0), ATK_STATE_SHOWING));
}

TEST_F(AtkTree, PlacesOnTheScreenAtEveryScale) {
  AtkObject* frame = Child(root, 0);
  for (const double scale : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(scale);
    app.App->SetScale(TDeviceScale(scale));
    app.App->ProcessMessages();
    const TPoint window = form->Window()->ClientOrigin();
    AtkObject* b = Child(frame, 1);  // at (110, 20), 80 x 40 logical pixels
    gint x = 0, y = 0, w = 0, h = 0;
    atk_component_get_extents(ATK_COMPONENT(b), &x, &y, &w, &h, ATK_XY_SCREEN);
    const TRect want = app.App->Scale().ToDevice(Bounds(110, 20, 80, 40));
    EXPECT_EQ(x, window.X + want.Left);
    EXPECT_EQ(y, window.Y + want.Top);
    EXPECT_EQ(w, want.Width());
    EXPECT_EQ(h, want.Height());
    atk_component_get_extents(ATK_COMPONENT(b), &x, &y, &w, &h, ATK_XY_WINDOW);
    EXPECT_EQ(x, want.Left);
    EXPECT_EQ(y, want.Top);
  }
}

TEST_F(AtkTree, TheFocusMovesWithAnEventAndTheActionClicks) {
  AtkObject* frame = Child(root, 0);
  AtkObject* ball = Child(frame, 1);
  std::vector<std::string> changes;
  const auto record = +[](AtkObject* O, gchar* State, gboolean On, gpointer Out) {
    static_cast<std::vector<std::string>*>(Out)->push_back(Name(O) + " " + State + (On ? " on" : " off"));
  };
  g_signal_connect(ball, "state-change", G_CALLBACK(record), &changes);
  g_signal_connect(Child(frame, 0), "state-change", G_CALLBACK(record), &changes);
  buttons[1]->SetFocus();
  EXPECT_TRUE(Has(ball, ATK_STATE_FOCUSED));
  buttons[0]->SetFocus();
  EXPECT_FALSE(Has(ball, ATK_STATE_FOCUSED));
  EXPECT_EQ(changes, (std::vector<std::string>{"Ball focused on", "Ball focused off", "Apple focused on"}));
  g_signal_handlers_disconnect_by_data(ball, &changes);
  g_signal_handlers_disconnect_by_data(Child(frame, 0), &changes);
  // The action is the button's click, as Space gives it.
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(ball), 0));
  EXPECT_EQ(clicks, (std::vector<int>{1}));
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(ball), 0), "click");
  EXPECT_FALSE(atk_action_do_action(ATK_ACTION(ball), 1));
  // A disabled button does nothing.
  buttons[1]->SetEnabled(false);
  EXPECT_FALSE(Has(ball, ATK_STATE_SENSITIVE));
  atk_action_do_action(ATK_ACTION(ball), 0);
  EXPECT_EQ(clicks, (std::vector<int>{1}));
}

TEST_F(AtkTree, AButtonThatGoesIsDefunctToWhoeverHoldsIt) {
  AtkObject* frame = Child(root, 0);
  AtkObject* third = ATK_OBJECT(g_object_ref(Child(frame, 2)));
  delete buttons[2];
  EXPECT_EQ(atk_object_get_n_accessible_children(frame), 2);
  EXPECT_TRUE(Has(third, ATK_STATE_DEFUNCT));
  EXPECT_EQ(atk_object_get_name(third), nullptr);
  EXPECT_EQ(atk_action_get_n_actions(ATK_ACTION(third)), 0);
  g_object_unref(third);
}

TEST_F(AtkTree, TheMessageBoxIsAnAlertWithItsTextAndItsButton) {
  TMessageBoxes::Install(*app.App);
  bool seen = false;
  app.App->Service<TMessageBoxes>()->OnShow = [&](TMessageDialog&) {
    seen = true;
    ASSERT_EQ(atk_object_get_n_accessible_children(root), 2);
    AtkObject* alert = Child(root, 1);
    EXPECT_EQ(atk_object_get_role(alert), ATK_ROLE_ALERT);
    EXPECT_EQ(Name(alert), "Board");
    EXPECT_STREQ(atk_object_get_description(alert), "Missing picture: 5.bmp");
    ASSERT_EQ(atk_object_get_n_accessible_children(alert), 2);
    EXPECT_EQ(atk_object_get_role(Child(alert, 0)), ATK_ROLE_LABEL);
    EXPECT_EQ(Name(Child(alert, 0)), "Missing picture: 5.bmp");
    AtkObject* ok = Child(alert, 1);
    EXPECT_EQ(atk_object_get_role(ok), ATK_ROLE_PUSH_BUTTON);
    EXPECT_EQ(Name(ok), "OK");
    EXPECT_TRUE(Has(ok, ATK_STATE_FOCUSED));
    gint x = 0, y = 0, w = 0, h = 0;
    atk_component_get_extents(ATK_COMPONENT(ok), &x, &y, &w, &h, ATK_XY_SCREEN);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // Its action closes the box.
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(ok), 0));
  };
  app.App->SetTitle("Board");
  ShowMessage("Missing picture: 5.bmp");
  EXPECT_TRUE(seen);
  EXPECT_EQ(atk_object_get_n_accessible_children(root), 1);
}

}  // namespace

// Sliders, toggles and their groups, scroll areas and the text input field, played through the pointer and keys.
#include "UiFixture.hpp"

using namespace sb;
using uitest::UiFixture;

namespace {

using UiControls = UiFixture;

TEST_F(UiControls, ASliderFollowsThePointerWithinItsRangeAndTellsEachChange) {
  // 400 px wide, centred: x 440 .. 840. The difficulty slider: 0 .. 3 in whole steps.
  auto* go = Box("SliderDifficulty", nullptr, {0, 0}, {400, 40});
  auto* fill = Box("Fill", go, {0, 0}, {0, 0});
  auto* s = go->AddComponent<Slider>();
  s->fillRect.Reset(RT(fill));
  s->SetWholeNumbers(true);
  s->SetMaxValue(3);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  h.Drag({450, 360}, {700, 360}, 10);  // from near 0 to 65 %: 1.95 rounds to 2
  EXPECT_EQ(s->value(), 2);
  EXPECT_EQ(seen, (std::vector<float>{1, 2}));  // 1 on the way, each value told once
  EXPECT_NEAR(RT(fill)->anchorMax.x, 2.0f / 3, 1e-5);

  h.Drag({700, 360}, {1200, 360}, 4);  // beyond the end: held at the maximum
  EXPECT_EQ(s->value(), 3);
  s->SetMaxValue(1);  // the practice panel lowers the maximum: the value follows
  EXPECT_EQ(s->value(), 1);
  EXPECT_EQ(seen.back(), 1);
  s->SetValueWithoutNotify(0);
  EXPECT_EQ(seen.back(), 1);

  s->interactable = false;
  h.Drag({450, 360}, {830, 360}, 4);
  EXPECT_EQ(s->value(), 0);
}

TEST_F(UiControls, TogglesFlipWhenPressedAndAGroupKeepsOneOn) {
  auto* groupObj = CreateUiObject("ToggleGroup", canvas);
  auto* group = groupObj->AddComponent<ToggleGroup>();
  std::vector<std::string> told;
  std::vector<Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    auto* go = Box(std::to_string(i) + "_mode", groupObj, {-200.0f + 200 * i, 0}, {100, 100});
    auto* check = Box("Checkmark", go, {0, 0}, {60, 60}, false)->GetComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    t->graphic.Reset(check);
    t->SetIsOn(i == 0);
    t->SetGroup(group);
    t->onValueChanged.AddListener([&told, i](bool on) { told.push_back(std::to_string(i) + (on ? "on" : "off")); });
    toggles.push_back(t);
  }
  auto on = [&] {
    std::string s;
    for (auto* t : toggles) s += t->isOn() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(on(), "100");

  UiTesting::Press(h, "1_mode");
  EXPECT_EQ(on(), "010");
  EXPECT_EQ(told, (std::vector<std::string>{"0off", "1on"}));
  EXPECT_FALSE(toggles[0]->graphic->enabled());
  EXPECT_TRUE(toggles[1]->graphic->enabled());

  UiTesting::Press(h, "1_mode");  // the one that is on stays on
  EXPECT_EQ(on(), "010");
  group->allowSwitchOff = true;
  UiTesting::Press(h, "1_mode");
  EXPECT_EQ(on(), "000");

  toggles[2]->interactable = false;
  UiTesting::Press(h, "2_mode");
  EXPECT_EQ(on(), "000");

  // Alone, a toggle simply flips.
  auto* sound = Box("SoundsToggle", nullptr, {0, -200}, {80, 80})->AddComponent<Toggle>();
  UiTesting::Press(h, "SoundsToggle");
  UiTesting::Press(h, "SoundsToggle");
  UiTesting::Press(h, "SoundsToggle");
  EXPECT_TRUE(sound->isOn());
}

struct ScrollSetup {
  GameObject* view;
  RectTransform* content;
  ScrollRect* scroll;
};

// A 300 px high view over a 900 px list, top-aligned: the content's top starts at the view's top.
ScrollSetup MakeList(UiControls& t, ScrollRect::MovementType type) {
  auto* view = t.Box("ShopColumn", nullptr, {0, 0}, {300, 300});
  auto* content = t.Box("Items", view, {0, 0}, {300, 900}, false);
  auto* rt = t.RT(content);
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->pivot = {0.5f, 1};
  rt->SetAnchoredPosition({0, 0});
  auto* s = view->AddComponent<ScrollRect>();
  s->content.Reset(rt);
  s->horizontal = false;
  s->movementType = type;
  return {view, rt, s};
}

TEST_F(UiControls, AClampedScrollAreaStopsAtTheEndsOfItsContent) {
  auto [view, content, scroll] = MakeList(*this, ScrollRect::MovementType::Clamped);
  scroll->inertia = false;
  EXPECT_EQ(scroll->normalizedPosition().y, 1);  // showing the top

  h.Drag(centre, centre + Vector2(40, -100), 5);  // pulling down past the top: nothing to show there
  h.Step(30);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
  EXPECT_EQ(content->anchoredPosition().x, 0);  // not scrolling sideways

  h.Drag(centre + Vector2(0, -140), centre + Vector2(0, 140), 5);  // up by 280 px
  EXPECT_NEAR(content->anchoredPosition().y, 280, 1);
  h.Drag(centre + Vector2(0, -140), centre + Vector2(0, 140), 5);  // and more: held at 600 (900 - 300)
  h.Drag(centre + Vector2(0, -140), centre + Vector2(0, 140), 5);
  h.Step(120);
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-5);

  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3);
  h.Scroll(2);  // the wheel turned away shows what lies above
  EXPECT_LT(content->anchoredPosition().y, 300);

  // A flick that would glide past the end stops right at it.
  scroll->inertia = true;
  h.Drag(centre + Vector2(0, -120), centre + Vector2(0, 120), 2);
  EXPECT_TRUE(h.StepUntil([&] { return scroll->velocity == Vector2(0, 0); }));
  EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3);
}

TEST_F(UiControls, AnElasticScrollAreaGivesALittleAtTheEndAndSpringsBack) {
  auto [view, content, scroll] = MakeList(*this, ScrollRect::MovementType::Elastic);
  scroll->inertia = false;
  h.input().MouseMove(centre);
  h.input().MouseDown(centre);
  h.Step();
  for (int i = 1; i <= 5; ++i) {
    h.input().MouseMove(centre - Vector2(0, 40.0f * i));
    h.Step();
  }
  const float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);     // gave way past the top
  EXPECT_GT(pulled, -200);  // but less than the pointer moved
  h.input().MouseUp(centre - Vector2(0, 200));
  h.Step(60);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5);
}

TEST_F(UiControls, AFlickedListGlidesOnSlowsDownAndStopsWithinBounds) {
  auto [view, content, scroll] = MakeList(*this, ScrollRect::MovementType::Elastic);
  h.Drag(centre + Vector2(0, -100), centre + Vector2(0, 60), 3);  // a quick flick upwards
  const float released = content->anchoredPosition().y;
  h.Step();
  const float speed1 = content->anchoredPosition().y - released;
  EXPECT_GT(speed1, 0);  // still moving after release
  h.Step(10);
  float last = content->anchoredPosition().y;
  h.Step();
  EXPECT_LT(content->anchoredPosition().y - last, speed1);  // slower
  EXPECT_TRUE(h.StepUntil([&] { return scroll->velocity == Vector2(0, 0); }, 600));
  EXPECT_GE(content->anchoredPosition().y, -0.5f);
  EXPECT_LE(content->anchoredPosition().y, 600.5f);
}

TEST_F(UiControls, TheInputFieldTakesTypingWhileFocusedAndReturnEndsEditing) {
  auto* go = Box("NameInput", nullptr, {0, 0}, {400, 80});
  auto* shown = CreateUiObject("Text", go);
  RT(shown)->Stretch();
  auto* text = shown->AddComponent<Text>();
  auto* placeholder = CreateUiObject("Placeholder", go);
  auto* field = go->AddComponent<InputField>();
  field->textComponent.Reset(text);
  field->placeholder.Reset(placeholder);
  field->characterLimit = 6;
  std::vector<std::string> ended, changed;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });

  h.TypeText("ignored");  // not focused yet
  EXPECT_EQ(field->text, "");
  EXPECT_TRUE(UiTesting::Press(h, "NameInput"));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(Ui::focusedInputField(), field);

  h.TypeText("Äi\tti");                   // a tab is no letter
  h.TypeText(std::string("\xff") + "ä");  // a broken byte is dropped, the letter kept
  EXPECT_EQ(field->text, "Äitiä");
  h.TypeText("ssä");  // six letters at most (letters, not bytes)
  EXPECT_EQ(field->text, "Äitiäs");
  EXPECT_EQ(UiTesting::ReadText("NameInput"), "Äitiäs");
  h.Step();
  EXPECT_EQ(text->text, "Äitiäs");
  EXPECT_FALSE(placeholder->activeSelf());

  h.PressKey(KeyCode::Backspace);
  h.PressKey(KeyCode::Backspace);
  EXPECT_EQ(field->text, "Äiti");
  h.PressKey(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Äiti"}));
  EXPECT_EQ(changed.back(), "Äiti");
  h.TypeText("x");
  EXPECT_EQ(field->text, "Äiti");

  // Focused again from code, a press elsewhere also ends the editing.
  field->ActivateInputField();
  h.TapScreen({20, 20});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.size(), 2u);
}

}  // namespace

namespace {

TEST_F(UiControls, ACopiedTemplatesControlsWorkOnTheirOwnParts) {
  // An item template: a toggle with its check mark, a scroll view with its list, an input field with its text.
  auto* tmpl = Box("ItemTemplate", nullptr, {0, 0}, {400, 400});
  auto* toggleObj = Box("Toggle", tmpl, {-100, 100}, {80, 80});
  auto* check = Box("Checkmark", toggleObj, {0, 0}, {40, 40}, false);
  auto* toggle = toggleObj->AddComponent<Toggle>();
  toggle->graphic.Reset(check->GetComponent<Image>());
  auto* view = Box("View", tmpl, {100, 0}, {100, 100});
  auto* list = Box("List", view, {0, 0}, {100, 300}, false);
  view->AddComponent<ScrollRect>()->content.Reset(RT(list));
  auto* fieldObj = Box("Field", tmpl, {-100, -100}, {150, 50});
  auto* shown = CreateUiObject("Text", fieldObj)->AddComponent<Text>();
  fieldObj->AddComponent<InputField>()->textComponent.Reset(shown);

  auto* copy = Instantiate(tmpl, &canvas->transform(), false);
  tmpl->SetActive(false);
  auto* copyToggle = copy->transform().Find("Toggle")->gameObject()->GetComponent<Toggle>();
  auto* copyView = copy->transform().Find("View")->gameObject()->GetComponent<ScrollRect>();
  auto* copyField = copy->transform().Find("Field")->gameObject()->GetComponent<InputField>();
  EXPECT_EQ(copyToggle->graphic->gameObject()->transform().parent(), &copyToggle->transform());
  EXPECT_EQ(copyView->content->transform().parent(), &copyView->transform());
  EXPECT_EQ(copyField->textComponent->transform().parent(), &copyField->transform());
  EXPECT_EQ(toggle->graphic.get(), check->GetComponent<Image>());  // the template keeps its own

  UiTesting::Press(h, copyToggle->gameObject());
  EXPECT_TRUE(copyToggle->isOn());
  EXPECT_TRUE(copyToggle->graphic->enabled());
  UiTesting::Press(h, copyField->gameObject());
  h.TypeText("Kip");
  h.Step();
  EXPECT_EQ(copyField->textComponent->text, "Kip");
  EXPECT_EQ(shown->text, "");
}

}  // namespace

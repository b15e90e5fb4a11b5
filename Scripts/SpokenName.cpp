/*
 * Works out what to play and what to show as text for an object that has the focus. SpokenNameFor
 * tries the kinds of object in turn, and the first component it finds decides: word tile, spoken
 * word, drop cell, then button. Tiles and spoken words carry their own clip name, while jars and
 * buttons get theirs from ClipNames. Nothing is kept between calls.
 */
#include "Scripts/SpokenName.h"

#include "Scripts/ScreenObjects.h"
#include "Scripts/SpokenWord.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Grabble/Scripts/JarsDropTarget.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tools/ClipNames.h"

#include <array>
#include <string_view>

namespace {

struct ButtonName {
    std::string_view objectName;
    // The cue after "Name_", and the words.
    std::string_view cue;
    std::string_view text;
};

// Buttons that show a picture, not a word, by the design's object names.
constexpr std::array<ButtonName, 12> NamedButtons = {{
    {"HomeButton", "Home", "Home"},
    {"HelpButton", "Help", "Help"},
    {"PlayButton", "Play", "Play"},
    {"RestartButton", "Restart", "Restart"},
    {"CategoriesButton", "Categories", "Categories"},
    {"NextButton", "Next", "Next"},
    {"InfoButton", "Information", "Information"},
    {"PreviousPageButton", "Previous_Page", "Previous page"},
    {"NextPageButton", "Next_Page", "Next page"},
    // The cork board's scroll buttons where it shows a few rows at a time.
    {"BoardUpButton", "Up", "Up"},
    {"BoardDownButton", "Down", "Down"},
    // It leaves the categories unpicked: no answer to a question.
    {"CategoriesCancelButton", "Close", "Close"},
}};

// A popover's answers, by the ends of their names.
constexpr std::array<ButtonName, 4> NamedAnswers = {{
    {"ConfirmButton", "Yes", "Yes"},
    {"CancelButton", "No", "No"},
    {"CloseButton", "Close", "Close"},
    {"DismissButton", "Close", "Close"},
}};

// The length test comes first, since without it the subtraction would wrap round for a text
// shorter than the ending.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string LabelText(const ws::Object& object) {
    const ws::Text* label = ScreenObjects::LabelOf(&object);
    if (!label)
        return {};
    std::string text = label->text;
    // A label broken over lines is read as one, so a line break becomes a space in both the text
    // and any clip name made from it.
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

std::optional<SpokenName> ButtonNameFor(const ws::Object& object) {
    const std::string& name = object.GetName();
    // Full names are tried before endings, and the order matters: CategoriesCancelButton also ends
    // in CancelButton, and would be called "No" if the endings came first.
    for (const ButtonName& button : NamedButtons)
        if (name == button.objectName)
            return SpokenName{ClipNames::FocusName(button.cue), std::string(button.text)};
    for (const ButtonName& answer : NamedAnswers)
        if (EndsWith(name, answer.objectName))
            return SpokenName{ClipNames::FocusName(answer.cue), std::string(answer.text)};
    const std::string label = LabelText(object);
    if (label.empty())
        return std::nullopt;
    return SpokenName{ClipNames::FocusName(label), label};
}

// In the closed sort, the cells that take the focus are the jars: the
// words' own cells are never a target.
bool IsJar(const ws::Object& cell) {
    // A cell counts as a jar only if the current scene has the jars' drop target and the cell has
    // a label element; the label's text may still be empty.
    const ws::Scene* scene = ws::Scene::Current();
    return scene && scene->Find(JarsDropTarget::objectName) && ScreenObjects::LabelOf(&cell);
}

} // namespace

std::string JarLabelWords(const std::string& label) {
    constexpr std::array<std::string_view, 10> Numbers = {"zero", "one", "two",   "three", "four",
                                                          "five", "six", "seven", "eight", "nine"};
    if (label.size() == 1 && label[0] >= '0' && label[0] <= '9')
        return std::string(Numbers[static_cast<std::size_t>(label[0] - '0')]);
    // Puts a space between characters and skips those already there, so "o_e" grows as "o", "o
    // consonant", "o consonant e". Only a lone digit becomes a number word above: "12" comes out
    // as "1 2".
    std::string words;
    for (const char c : label) {
        if (c == ' ')
            continue;
        if (!words.empty())
            words += ' ';
        if (c == '_')
            words += "consonant";
        else
            words += c;
    }
    return words;
}

std::optional<SpokenName> SpokenNameFor(const ws::Object& object) {
    if (const DragAndDropItem* item = object.GetComponent<DragAndDropItem>())
        return SpokenName{item->sound, LabelText(object)};
    if (const SpokenWord* word = object.GetComponent<SpokenWord>())
        return SpokenName{word->sound, LabelText(object)};
    if (object.GetComponent<DragAndDropCell>()) {
        if (!IsJar(object))
            return std::nullopt;
        const std::string label = LabelText(object);
        return SpokenName{ClipNames::JarLabelName(label), JarLabelWords(label)};
    }
    if (object.GetComponent<ws::Button>())
        return ButtonNameFor(object);
    return std::nullopt;
}

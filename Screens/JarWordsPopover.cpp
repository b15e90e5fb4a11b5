#include "Screens/JarWordsPopover.h"

#include "Screens/ScreenParts.h"
#include "Screens/Shapes.h"

#include "Scripts/AudioScript.h"
#include "Scripts/BNF_Jars.h"
#include "Scripts/BNF_Level.h"
#include "Scripts/ScreenObjects.h"
#include "Scripts/SpokenWord.h"

#include "Grabble/Scripts/DragAndDropItem.h"
#include "platform/core/LayoutReceiver.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Focusable.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Text.h"
#include "tools/ClipNames.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace ScreenParts;

namespace {

// The card of a jar's words by layout class, in design units (y up, from
// the card's top edge down). Only the classes that write the last word
// alone on a jar open it; the others lay it out too, for a phone turned
// into a tablet's shape with the card open.
struct JarWordsDesign {
    bool opensOnTap;
    // The card is as high as its rows of words need.
    float cardWidth;
    // The jar's label on a label card like the jar's.
    float headingY;
    int headingFontSize;
    int columns;
    float gridTop;
    ws::Vec2 wordSize;
    ws::Vec2 wordGap;
    int wordFontSize;
    float closeSize;
    // The close button's centre above the card's bottom edge.
    float closeY;
};

// Below the close button, to the card's bottom edge.
constexpr float CardFoot = 40;

constexpr ws::Vec2 Middle{0.5f, 0.5f};
constexpr ws::Vec2 CardCentre{0, -30};

// clang-format off
constexpr PerClass<JarWordsDesign> Designs = {{
    // Landscape tablet.
    {false, 1700, -110, 80, 4, -220, {360, 150}, {24, 24}, 64, 170, 120},
    // Landscape phone: two rows of four words, as large as the words waiting.
    {true, 2300, -130, 100, 4, -250, {500, 210}, {30, 30}, 100, 220, 140},
    // Portrait tablet.
    {false, 1400, -110, 80, 3, -220, {400, 150}, {24, 24}, 64, 170, 120},
    // Portrait phone: four rows of two words.
    {true, 1440, -140, 104, 2, -270, {600, 220}, {30, 30}, 104, 240, 160},
}};
// clang-format on

const Design<JarWordsDesign> Shapes(Designs);

// The card itself: it fills in the words of the jar it is opened for and
// lays them out, again after every change of screen size.
class JarWordsPopover final : public ws::Component, public ws::LayoutReceiver {
public:
    ws::Ref<BNF_Jars> jars;
    ws::Ref<ws::Object> card;
    ws::Ref<ws::Object> heading;
    std::vector<ws::Ref<ws::Object>> words;

    // The words jar `jar` holds, in the order they went in.
    std::vector<std::string> WordsIn(std::size_t jar) const {
        std::vector<std::string> held;
        const BNF_Jars* sorter = jars.Get();
        if (!sorter || jar >= sorter->jarWords.size())
            return held;
        for (const ws::Ref<ws::Object>& word : sorter->jarWords[jar])
            if (const ws::Text* text = ScreenObjects::LabelOf(word.Get()); text && !text->text.empty())
                held.push_back(text->text);
        return held;
    }

    void Open(std::size_t jar) {
        const BNF_Jars* sorter = jars.Get();
        if (!sorter || !sorter->level || jar >= sorter->jars.size())
            return;
        shownWords = WordsIn(jar);
        const ws::Text* jarLabel = ScreenObjects::LabelOf(sorter->jars[jar].Get());
        const std::string labelText = jarLabel ? jarLabel->text : std::string();
        const std::string colour = JarColours[jar % JarColours.size()];
        if (ws::Object* label = heading.Get()) {
            if (ws::Text* text = ScreenObjects::LabelOf(label))
                text->text = labelText;
            if (auto* image = label->GetComponent<ws::Image>())
                image->sprite = "Jars/JarLabel_" + colour;
        }
        const std::string wordCard = "Jars/JarWordCard_" + colour;
        for (std::size_t t = 0; t < words.size(); ++t) {
            ws::Object* word = words[t].Get();
            if (!word || t >= shownWords.size())
                continue;
            if (ws::Text* text = ScreenObjects::LabelOf(word))
                text->text = shownWords[t];
            if (auto* spoken = word->GetComponent<SpokenWord>())
                spoken->sound = sorter->level->soundBaseUrl + shownWords[t];
            if (auto* image = word->GetComponent<ws::Image>())
                image->sprite = wordCard;
            if (auto* button = word->GetComponent<ws::Button>())
                button->pressedSprite = wordCard;
        }
        GetObject()->SetActive(true);
        LayOut();
        AudioScript::PlayAudio(ClipNames::JarLabelName(labelText));
    }

    void Close() { GetObject()->SetActive(false); }

    Pass LayoutPass() const override { return Pass::Content; }
    void OnLayoutChanged() override { LayOut(); }

private:
    // Rows from the top in reading order, each row centred.
    void LayOut() {
        const JarWordsDesign& d = Shapes.Now();
        const std::size_t columns = static_cast<std::size_t>(std::max(1, d.columns));
        const int fontSize = FontSizeToFit(BodyFont, d.wordFontSize, d.wordSize.x - 24, shownWords);
        const std::size_t rows = std::max<std::size_t>(1, (shownWords.size() + columns - 1) / columns);
        const float gridHeight =
            static_cast<float>(rows) * d.wordSize.y + static_cast<float>(rows - 1) * d.wordGap.y;
        const float height = -d.gridTop + gridHeight + d.closeY + d.closeSize / 2 + CardFoot;
        if (ws::Object* shownCard = card.Get())
            ApplyFrame(*shownCard, Frame{Middle, CardCentre, {d.cardWidth, height}});
        for (std::size_t t = 0; t < words.size(); ++t) {
            ws::Object* word = words[t].Get();
            if (!word)
                continue;
            word->SetActive(t < shownWords.size());
            if (t >= shownWords.size())
                continue;
            const std::size_t row = t / columns;
            const std::size_t inRow = std::min(columns, shownWords.size() - row * columns);
            const float rowWidth =
                static_cast<float>(inRow) * d.wordSize.x + static_cast<float>(inRow - 1) * d.wordGap.x;
            const float x = -rowWidth / 2 + d.wordSize.x / 2 +
                            static_cast<float>(t % columns) * (d.wordSize.x + d.wordGap.x);
            const float y =
                d.gridTop - d.wordSize.y / 2 - static_cast<float>(row) * (d.wordSize.y + d.wordGap.y);
            ApplyFrame(*word, Frame{{0.5f, 1}, {x, y}, d.wordSize, Middle});
            SetFontSizes(*word, fontSize);
        }
    }

    std::vector<std::string> shownWords;
};

// On a jar's drop cell: opens the card of the jar's words when the jar is
// tapped or submitted with no word picked up. A tap that places a picked
// word (the press began with it picked) only places it.
class JarWordsOpener final : public ws::Component, public ws::Focusable {
public:
    std::size_t jar = 0;
    ws::Ref<JarWordsPopover> popover;

    bool WantsFocus() const override { return CanOpen(); }
    void OnSubmit() override {
        if (CanOpen())
            popover.Get()->Open(jar);
    }

protected:
    void OnEnable() override {
        events = ws::EventSystem::Current();
        if (!events)
            return;
        const ws::Ref<JarWordsOpener> self(this);
        pressListener = events->AddPressListener([self] {
            if (JarWordsOpener* opener = self.Get())
                opener->pickedAtPress = DragAndDropItem::pickedItem.Get() != nullptr;
        });
        tapListener = events->AddTapListener([self](const ws::PointerEventData& tap) {
            if (JarWordsOpener* opener = self.Get())
                opener->OnTap(tap);
        });
    }
    void OnDisable() override {
        // The event system may have gone first (the app shutting down).
        if (events && events == ws::EventSystem::Current()) {
            events->RemovePressListener(pressListener);
            events->RemoveTapListener(tapListener);
        }
        events = nullptr;
    }

private:
    bool CanOpen() const {
        const JarWordsPopover* card = popover.Get();
        return Shapes.Now().opensOnTap && !DragAndDropItem::pickedItem.Get() && card &&
               !card->GetObject()->IsActive() && !card->WordsIn(jar).empty();
    }
    void OnTap(const ws::PointerEventData& tap) {
        if (pickedAtPress)
            return;
        for (const ws::Object* o = tap.pointerCurrent.Get(); o; o = o->GetParent())
            if (o == GetObject()) {
                OnSubmit();
                return;
            }
    }

    ws::EventSystem* events = nullptr;
    int pressListener = 0;
    int tapListener = 0;
    bool pickedAtPress = false;
};

} // namespace

void BuildJarWordsPopover(ws::Object* canvas, BNF_Jars& controller) {
    ws::Object* card = nullptr;
    ws::Object* popover = MakePopover("JarWordsPopover", canvas, "Home/InfoPopover", CardCentre,
                                      {Designs[0].cardWidth, 900}, &card);
    auto* words = popover->AddComponent<JarWordsPopover>();
    words->jars = ws::Ref<BNF_Jars>(&controller);
    words->card = card;

    // As wide as the jar's label card for a label of four letters.
    ws::Object* heading = MakeBox("JarWordsHeading", card, {0.5f, 1}, {}, {});
    Shapes.Place(heading, [](const JarWordsDesign& d) {
        const float size = static_cast<float>(d.headingFontSize);
        return Frame{{0.5f, 1}, {0, d.headingY}, {3.2f * size, 1.4f * size}, Middle};
    });
    AddImage(heading, "Jars/JarLabel_Coral")->raycastTarget = false;
    ws::Object* headingText = MakeStretched("JarWordsLabel", heading);
    headingText->Transform().anchoredPosition = {0, 6};
    AddLabel(headingText, "", Designs[0].headingFontSize, Navy, ws::TextAnchor::MiddleCenter, BodyFont);
    Shapes.Font(headingText, [](const JarWordsDesign& d) { return d.headingFontSize; });
    words->heading = heading;

    std::size_t most = 0;
    for (const auto& jarWords : controller.jarWords)
        most = std::max(most, jarWords.size());
    for (std::size_t t = 0; t < most; ++t) {
        ws::Object* object = nullptr;
        ws::Button* button = MakePictureButton("JarWordsWord" + std::to_string(t + 1), card, {0.5f, 1}, {},
                                               {}, "Jars/JarWordCard_Coral", "Jars/JarWordCard_Coral", {});
        object = button->GetObject();
        auto* spoken = object->AddComponent<SpokenWord>();
        const ws::Ref<SpokenWord> said(spoken);
        button->AddOnClickListener([said] {
            if (const SpokenWord* word = said.Get())
                AudioScript::PlayAudio(word->sound);
        });
        ws::Object* text = MakeStretched("Word", object);
        text->Transform().anchoredPosition = {0, 6};
        AddLabel(text, "", Designs[0].wordFontSize, Navy, ws::TextAnchor::MiddleCenter, BodyFont);
        object->SetActive(false);
        words->words.emplace_back(object);
    }

    const ws::Ref<JarWordsPopover> self(words);
    // Escape closes the card as this button does.
    ws::Button* close = MakePictureButton("JarWordsCloseButton", card, {0.5f, 0}, {}, {}, "Jars/CancelButton",
                                          "Jars/CancelButton_Pressed", [self] {
                                              if (JarWordsPopover* shown = self.Get())
                                                  shown->Close();
                                          });
    close->cancels = true;
    Shapes.Place(close->GetObject(), [](const JarWordsDesign& d) {
        return Frame{{0.5f, 0}, {0, d.closeY}, {d.closeSize, d.closeSize}, Middle};
    });
    popover->SetActive(false);

    for (std::size_t k = 0; k < controller.jars.size(); ++k) {
        ws::Object* jar = controller.jars[k].Get();
        ws::Object* cell = jar ? jar->FindChild("JarCell") : nullptr;
        if (!cell)
            continue;
        auto* opener = cell->AddComponent<JarWordsOpener>();
        opener->jar = k;
        opener->popover = self;
    }
}

/*
 * Builds the options page in the constructor, row by row, at fixed offsets below m_Top around the
 * column line m_ColumnX. It then observes four configuration keys and fills the controls, and the
 * destructor detaches the same keys. UpdateControls is the one refresh path. It runs after
 * construction, on configuration updates, value changes and window resets, and after acceleration
 * or skill clicks. Clicks open the credits, toggle the display or acceleration, or write the skill
 * into the current player's options. Okay writes the configuration and saves player data before
 * Dialog closes the page.
 */
#include "screens/OptionsDialog.h"

#include "app/Application.h"
#include "core/AppHost.h"
#include "core/Class.h"
#include "core/Config.h"
#include "core/ConfigDataBinder.h"
#include "display/Font.h"
#include "players/GameDataIO.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "screens/CreditsDialog.h"
#include "screens/EnterNameAndSkillDialog.h"
#include "screens/Screen.h"
#include "screens/ScreenManager.h"
#include "widgets/Button.h"
#include "widgets/ButtonCaption.h"
#include "widgets/ButtonTemplate.h"
#include "widgets/Label.h"
#include "widgets/RadioButton.h"
#include "widgets/RadioButtonGrid.h"
#include "widgets/Scrollbar.h"

#include <memory>
#include <utility>

MAKO_IMPLEMENT_CLASS(OptionsDialog, "OptionsDialog", "Dialog", nullptr,
                     &InstantiateObjectOfClass<OptionsDialog>);

namespace {

// Same index in both arrays: the name and the shortcut key of grid column i + 1.
const char* const kSkillNames[3] = {"kid", "casual", "gamer"};
const int kSkillKeys[3] = {'k', 'c', 'g'};
// Marked when there is no current player or its skill is empty.
const char* const kOptionsFallbackSkill = "casual";
// The keys the dialog follows: the two the sliders show and the two its labels show.
const char* const kObservedKeys[4] = {"full_screen", "use_3d_acceleration", "music_volume",
                                      "sfx_volume"};

// Row lines below the configured top (DialogYAlign) and the value labels' right edge
// relative to the column line X.
const int kMusicRow = 115;
// The row centre lines are 45 px apart: 115, 160, 205 and 250.
const int kEffectsRow = 160;
const int kScreenModeRow = 205;
const int kAccelerationRow = 250;
// Value labels end at m_ColumnX + 140, and their buttons start 20 px further, at m_ColumnX + 160.
const int kValueRight = 140;
// Gap between a row label and the column line, and between a value and its button.
const int kOptionLabelGap = 10;
const int kButtonGap = 20;

// An empty value counts as missing, so a blank key still gives the fallback font.
std::string ConfigString(const char* key, const char* fallback)
{
    Config* config = Config::GetCurrent();
    const std::string value = config ? config->GetString(key) : std::string();
    return value.empty() ? std::string(fallback) : value;
}

int ConfiguredInt(const char* key, int fallback)
{
    Config* config = Config::GetCurrent();
    // GetInteger holds a huge number to an int, where a cast would be undefined.
    const int value = config ? config->GetInteger(key) : 0;
    // Zero or negative counts as unset: a missing size key reads as 0 and gives 24.
    return value > 0 ? value : fallback;
}

Label* MakeLabel(const std::string& text, const std::string& name)
{
    std::unique_ptr<Font> font(new Font(ConfigString("DialogFieldFont", "DejaVuSans-Bold.ttf"),
                                        ConfiguredInt("DialogFieldFontSize", 24), 0));
    // Right-aligned so that row labels end flush against the column line.
    Label* label = new Label(text, font.release(), Palette::Black, HorizontalAlignment::Right);
    label->ApplyStringProperty("name", name);
    return label;
}

} // namespace

// m_ColumnX and m_Top are set before the rows, which place themselves by them. The observers come
// after every child exists, so the first update finds its labels and sliders.
OptionsDialog::OptionsDialog() : Dialog("OptionsDialog", 0)
{
    ApplyStringProperty("name", "OptionsDialog");
    SetTitle("Options", -1);
    CreateLowerButtons(DIALOGBUTTONS_OKAY);
    Config* config = Config::GetCurrent();
    // For example, a 640 px wide dialog puts the column line at 280.
    m_ColumnX = GetWidth() / 2 - 40;
    // Without a configuration the rows hang from y 0.
    m_Top = config ? config->GetInteger("DialogYAlign") : 0;

    AddVolumeRow("Music Volume:", "MusicVolume", "music_volume", kMusicRow);
    AddVolumeRow("Sound Effects:", "SoundEffects", "sfx_volume", kEffectsRow);
    AddSwitchRow("Screen Mode:", "ScreenMode", "DisplayLabel", "FullScreenButton", kScreenModeRow);
    AddSwitchRow("3D Acceleration:", "3DAcceleration", "3DAccelerationLabel",
                 "3DAccelerationButton", kAccelerationRow);
    AddCreditsButton();
    AddSkillGrid();
    ShareCaptionSize(*this);

    // Observers are attached only when a configuration exists; the destructor detaches from
    // whichever one is current then.
    if (config)
        for (const char* key : kObservedKeys)
            config->AttachObserver(this, key);
    UpdateControls();
}

OptionsDialog::~OptionsDialog()
{
    if (Config* config = Config::GetCurrent())
        for (const char* key : kObservedKeys)
            config->DetachObserver(this, key);
}

// ---- Layout -------------------------------------------------------------------------------

void OptionsDialog::PlaceRowLabel(Label* label, int row)
{
    // The right edge sits 10 px left of the column line, centred on the row. With column 280, a
    // 150 px label, m_Top 40, row 115 and height 30, it goes to (120, 140).
    label->SetPosition(m_ColumnX - kOptionLabelGap - label->GetWidth(),
                       m_Top + row - label->GetHeight() / 2);
}

void OptionsDialog::AddVolumeRow(const char* text, const char* name, const char* key, int row)
{
    Label* label = MakeLabel(text, name);
    AddChild(label, "");
    PlaceRowLabel(label, row);

    auto* slider = new Scrollbar(0.0, 0.0, 100.0);
    // The name (for example "MusicVolumeScrollbar") is what UpdateControls looks the slider up by.
    slider->ApplyStringProperty("name", std::string(name) + "Scrollbar");
    // Without a configuration the slider is not bound to any key.
    if (Config::GetCurrent())
        slider->SetBinder(new ConfigDataBinder(key));
    AddChild(slider, "");
    slider->SetPosition(m_ColumnX + kOptionLabelGap, m_Top + row - slider->GetHeight() / 2);
}

void OptionsDialog::AddSwitchRow(const char* text, const char* name, const char* valueName,
                                 const char* buttonName, int row)
{
    Label* label = MakeLabel(text, name);
    AddChild(label, "");
    PlaceRowLabel(label, row);

    // Starts as a single space; UpdateControls sets the real text and places it again.
    Label* value = MakeLabel(" ", valueName);
    AddChild(value, "");
    Button* button = Button::Make(
        "Button.small.png", "switch", ConfigString("ButtonFont", "DejaVuSans-Bold.ttf"),
        ConfiguredInt("ButtonFontSizeSmaller", 20), 0, 0, buttonName, nullptr);
    // Both switch rows use 's' as their shortcut.
    button->SetShortcutKey('s');
    AddChild(button, "");
    button->SetPosition(m_ColumnX + kValueRight + kButtonGap,
                        m_Top + row - button->GetHeight() / 2);
    // Comes after AddChild, because PlaceValue finds the label by name among the children.
    PlaceValue(valueName, row);
}

void OptionsDialog::PlaceValue(const char* valueName, int row)
{
    // Called again after every text change: the width changes, but the right edge stays on
    // m_ColumnX + 140.
    if (Actor* value = GetChild(valueName))
        value->SetPosition(m_ColumnX + kValueRight - value->GetWidth(),
                           m_Top + row - value->GetHeight() / 2);
}

void OptionsDialog::AddCreditsButton()
{
    Button* credits = MakeButtonFromTemplate(ButtonTemplates::Okay, nullptr);
    // Renamed so that a click reaches the "CreditsButton" branch and not the "OkayButton" one.
    credits->ApplyStringProperty("name", "CreditsButton");
    credits->SetText("credits");
    credits->SetShortcutKey('c');
    AddChild(credits, "");
    // Bottom-right corner, 32 px from the right edge and 35 px from the bottom.
    credits->SetPosition(GetWidth() - 32 - credits->GetWidth(),
                         GetHeight() - 35 - credits->GetHeight());
}

void OptionsDialog::AddSkillGrid()
{
    const int cellWidth = 100;
    const int cellHeight = 35;
    RadioButtonGrid* grid =
        RadioButtonGrid::Make("Grid", 0, 0, 0, 3, 1, cellWidth, cellHeight, 0, 0, 10, 10, this);
    const std::string buttonFont = ConfigString("ButtonFont", "DejaVuSans-Bold.ttf");
    // The same caption size as the sign-in dialog's skill grid.
    grid->SetFont(buttonFont, EnterNameAndSkillDialog::kSkillCaptionSize, Palette::Black);
    grid->SetHeader("Set Skill", ConfigString("DialogFieldFont", "DejaVuSans-Bold.ttf"),
                    ConfiguredInt("DialogFieldFontSize", 24), Palette::Black);
    for (int i = 0; i < 3; ++i)
        grid->AddRadioButton(i + 1, 1, kSkillNames[i], kSkillNames[i], kSkillKeys[i], this,
                             "Button.small.png", "boxCheck.png", 1, 3);
    AddChild(grid, "");
    // Centred across the dialog, its centre 100 px below the dialog's middle.
    grid->SetPosition(GetWidth() / 2 - grid->GetWidth() / 2,
                      GetHeight() / 2 + 100 - grid->GetHeight() / 2);
}

// ---- Controls -----------------------------------------------------------------------------

void OptionsDialog::LockSkillChoice()
{
    // Buttons are found by their skill names; a missing one is skipped.
    for (const char* skill : kSkillNames)
        if (Button* button = dynamic_cast<Button*>(Actor::GetChild(skill, true)))
            button->Disable();
}

void OptionsDialog::UpdateControls()
{
    Config* config = Config::GetCurrent();
    // The rows show what the game is doing now, never what the configuration would start it
    // with: a start's --windowed or --fullscreen, or a display that could not show the mode
    // asked for, shows another mode than the setting.
    AppHost* host = GetAppHost();
    // A label that cannot be found is simply skipped.
    if (auto* display = dynamic_cast<Label*>(GetChild("DisplayLabel"))) {
        const bool full = host && host->IsFullScreen();
        display->SetText(full ? "Full Screen" : "Window", true);
        PlaceValue("DisplayLabel", kScreenModeRow);
    }
    if (auto* acceleration = dynamic_cast<Label*>(GetChild("3DAccelerationLabel"))) {
        acceleration->SetText(host && host->IsHWAccelEnabled() ? "On" : "Off", true);
        PlaceValue("3DAccelerationLabel", kAccelerationRow);
    }
    // A volume changed elsewhere moves its slider (a slider's own change finds it equal).
    if (config) {
        // Each slider's name paired with the configuration key it shows.
        const std::pair<const char*, const char*> sliders[2] = {
            {"MusicVolumeScrollbar", "music_volume"}, {"SoundEffectsScrollbar", "sfx_volume"}};
        for (const auto& [name, key] : sliders) {
            auto* slider = dynamic_cast<Scrollbar*>(GetChild(name));
            const Variant value = config->Retrieve(key);
            // Only a number stored as a double moves a slider; any other value leaves it where it
            // is.
            if (slider && value.GetType() == Variant::V_DOUBLE &&
                slider->GetValue().ToDouble() != value.ToDouble())
                slider->SetValue(value.ToDouble(), true);
        }
    }
    std::string skill;
    if (Player* player = PlayerManager::CurrentFirstPlayer())
        skill = player->GetSkill();
    if (skill.empty())
        skill = kOptionsFallbackSkill;
    // Marks the player's skill, or "casual" as the fallback.
    if (auto* grid = dynamic_cast<RadioButtonGrid*>(GetChild("Grid")))
        grid->SelectButton(skill);
}

// ---- Events -------------------------------------------------------------------------------

Screen* OptionsDialog::HostScreen() const
{
    // The parent screen if there is one, else the current screen; null without a screen manager.
    if (auto* screen = dynamic_cast<Screen*>(GetParent()))
        return screen;
    ScreenManager* screens = ScreenManager::GetInstance();
    return screens ? screens->GetCurrentScreen() : nullptr;
}

bool OptionsDialog::OnButtonClick(const Event& event)
{
    auto* button = dynamic_cast<Button*>(static_cast<Object*>(EventData1(event)));
    // Clicks from non-buttons are not handled here.
    if (!button)
        return false;
    const std::string& name = button->GetName();
    if (name == "CreditsButton") {
        if (Screen* screen = HostScreen())
            screen->StartDialog(new CreditsDialog(), true);
        return true;
    }
    if (name == "FullScreenButton") {
        if (AppHost* host = GetAppHost()) {
            host->RequestDisplayToggle();
            // The value-change event lets handlers such as OnValueChange refresh the screen-mode
            // label.
            host->PostEvent(nullptr, MAKO_VALUECHANGE);
        }
        return true;
    }
    if (name == "3DAccelerationButton") {
        if (Application* app = GetApp())
            app->SetHWAccelEnabled(!app->IsHWAccelEnabled());
        UpdateControls();
        return Dialog::OnButtonClick(event);
    }
    if (name == "OkayButton") {
        // What was chosen here is saved as the dialog closes; a save that comes to nothing
        // is told in a letter (core/SaveNotice), as play that was not saved is.
        if (Application* app = GetApp())
            app->WriteConfig();
        if (GameDataIO* io = GameDataIO::GetInstance())
            io->SaveAllPlayerData();
        return Dialog::OnButtonClick(event);
    }
    // Skill buttons are named after their skill.
    for (const char* skill : kSkillNames) {
        if (name != skill)
            continue;
        // Without a current player nothing is written; the grid still marks the fallback skill.
        if (Player* player = PlayerManager::CurrentFirstPlayer())
            player->GetOptionsTable().SetString("player.skill", skill);
        UpdateControls();
        return true;
    }
    return Dialog::OnButtonClick(event);
}

bool OptionsDialog::OnConfigUpdate(const Event&)
{
    // Every observed key change refreshes the page; returning false leaves the event to others.
    UpdateControls();
    return false;
}

bool OptionsDialog::OnValueChange(const Event&)
{
    // Also reached by the value change posted after a screen-mode toggle.
    UpdateControls();
    return false;
}

bool OptionsDialog::OnResetWindow(const Event&)
{
    // A new window can come with a different display mode, so the labels are read again.
    UpdateControls();
    return false;
}

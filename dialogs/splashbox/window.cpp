// The splash and about window: layout, painting, the minimum time and the close handling.
#include "dialogs/splashbox/internal/window.h"

#include "dialogs/splashbox/settings.h"
#include "platform/resource/resource_table.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <dlfcn.h>

#include <future>

namespace splashbox::internal {

namespace {

const wxColour kWindowFace(192, 192, 192);

// Strings 2 and 3 of the library's Japanese string table.
const char* const kJapaneseAbout = "バージョン情報 ";
const char* const kJapaneseInfo = "詳細情報";

wxFont windowFont()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPixelSize(wxSize(0, 16));
    return font;
}

wxBitmap bitmapOf(const DibFile& dib)
{
    std::vector<std::uint8_t> rgb = dib.rgb();
    if (rgb.empty())
        return wxBitmap();
    const int height = -dib.height();
    auto* data = static_cast<unsigned char*>(malloc(rgb.size()));
    std::copy(rgb.begin(), rgb.end(), data);
    wxImage image(dib.width(), height, data); // takes the data
    return wxBitmap(image);
}

/// A bitmap resource by its number, as the tables compiled into the process hold it.
Logo resourceLogo(int id)
{
    Logo logo;
    const platform::resource::Resource* found
        = platform::resource::findResource(std::to_string(id & 0xFFFF), "BITMAP");
    if (!found)
        return logo;
    if (auto dib = DibFile::fromBytes(std::string_view(reinterpret_cast<const char*>(found->data), found->size))) {
        logo.bitmap = bitmapOf(*dib);
        logo.found = logo.bitmap.IsOk();
    }
    return logo;
}

Logo namedLogo(const char* name)
{
    Logo logo;
    const platform::resource::Resource* found = platform::resource::findResource(name, "BITMAP");
    if (!found)
        return logo;
    if (auto dib = DibFile::fromBytes(std::string_view(reinterpret_cast<const char*>(found->data), found->size))) {
        logo.bitmap = bitmapOf(*dib);
        logo.found = logo.bitmap.IsOk();
    }
    return logo;
}

int captionHeight()
{
    const int height = wxSystemSettings::GetMetric(wxSYS_CAPTION_Y);
    return height > 0 ? height : 0;
}

Size screenSize()
{
    const wxRect area = wxDisplay(0u).GetGeometry();
    return { area.width, area.height };
}

} // namespace

std::filesystem::path moduleFolder()
{
    Dl_info info {};
    if (!::dladdr(reinterpret_cast<const void*>(&moduleFolder), &info) || !info.dli_fname)
        return {};
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::filesystem::path(info.dli_fname).parent_path() : file.parent_path();
}

// Splashbox

Splashbox::Splashbox()
{
    settingsFile = moduleFolder() / "Korvid.ini";
    SelectLanguage(0);
}

Splashbox& Splashbox::instance()
{
    static Splashbox one;
    return one;
}

void Splashbox::SelectLanguage(int code)
{
    language = selectLanguage(code, settingsFile);
}

Logo Splashbox::ProductLogo()
{
    Logo logo;
    if (!productFile.empty()) {
        if (auto dib = DibFile::load(std::filesystem::u8path(productFile))) {
            logo.bitmap = bitmapOf(*dib);
            logo.found = logo.bitmap.IsOk();
        }
    }
    if (!logo.found && productModule)
        logo = resourceLogo(productId);
    if (!logo.found && productHandleGiven && productHandle && productHandle->IsOk()) {
        logo.bitmap = *productHandle;
        logo.found = true;
    }
    if (logo.found)
        lastProduct = { logo.bitmap.GetWidth(), logo.bitmap.GetHeight() };
    return logo;
}

Logo Splashbox::MakerLogo()
{
    Logo logo;
    if (makerModule)
        logo = resourceLogo(makerId);
    if (!logo.found)
        logo = namedLogo("splashbox.maker_logo");
    return logo;
}

Logo Splashbox::SeparatorBand()
{
    return namedLogo("splashbox.separator_band");
}

Layout Splashbox::ComputeLayout(int widestExtraLine)
{
    ProductLogo(); // keeps the size of the last one found
    const Logo maker = MakerLogo();
    const Logo band = SeparatorBand();
    LayoutInput in;
    in.product = lastProduct;
    if (maker.found)
        in.maker = { maker.bitmap.GetWidth(), maker.bitmap.GetHeight() };
    in.bandHeight = band.found ? band.bitmap.GetHeight() : 18;
    in.extraLines = extraCount;
    in.widestExtraLine = widestExtraLine;
    in.about = aboutMode;
    in.captionHeight = captionHeight();
    in.screen = screenSize();
    return computeLayout(in);
}

void Splashbox::Show(wxWindow* parent, bool about)
{
    // A window needs the host's toolkit application.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if (shown || !app || !app->IsGUI())
        return;
    shown = true;
    showingThread = std::this_thread::get_id();
    if (about) {
        aboutMode = true;
        splashMode = false;
        SplashboxWindow* box = new SplashboxWindow;
        if (!box->Create(nullptr, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)) {
            delete box;
            shown = false;
            return;
        }
        window = box;
        box->PrepareAbout();
        box->ShowModal();
        Forget(box);
        box->Destroy();
        shown = false;
        aboutMode = false;
        return;
    }
    aboutMode = false;
    splashMode = true;
    closeCallbackDone = false;
    const splashbox::Layout layout = ComputeLayout(0);
    if (window) {
        SplashboxWindow* old = window;
        Forget(old);
        old->Destroy();
    }
    SplashboxWindow* splash = new SplashboxWindow;
    const long style = wxBORDER_SIMPLE | (parent ? 0 : wxSTAY_ON_TOP);
    if (!splash->Create(parent, wxID_ANY, wxString::FromUTF8(companyName),
            wxDefaultPosition, wxSize(layout.window.width, layout.window.height), style)) {
        delete splash;
        shown = false;
        return;
    }
    window = splash;
    splash->Move(layout.origin.x, layout.origin.y);
    splash->Show();
    splash->Raise();
    splash->SetFocus();
    splash->Update();
    splash->StartTimer(minimumTime);
}

void Splashbox::Close(bool wait)
{
    closeRequested = wait;
    if (wait && !minimumTimeOver)
        return; // the timer closes it
    closeRequested = false;
    minimumTimeOver = false;
    if (!window)
        return;
    SplashboxWindow* open = window;
    if (std::this_thread::get_id() == showingThread) {
        // At once, without the close handling.
        Forget(open);
        open->Hide();
        open->Destroy();
    } else {
        std::promise<void> handled;
        std::future<void> done = handled.get_future();
        open->CallAfter([open, &handled] {
            open->Close();
            handled.set_value();
        });
        done.wait();
    }
    shown = false;
}

void Splashbox::MinimumTimeOver()
{
    if (closeRequested) {
        if (window) {
            SplashboxWindow* open = window;
            open->CallAfter([open] { open->Close(); });
        }
        closeRequested = false;
        shown = false;
    } else {
        minimumTimeOver = true;
    }
}

bool Splashbox::CloseRequested(SplashboxWindow* closing)
{
    makerId = 0;
    makerModule = nullptr;
    if (splashMode && !aboutMode) {
        if (closeCallbackDone)
            return false;
        if (closeCallback) {
            closeCallbackDone = true;
            closeCallback(closeUser);
        }
        Forget(closing);
        return true;
    }
    return true;
}

void Splashbox::Forget(SplashboxWindow* gone)
{
    if (window == gone)
        window = nullptr;
}

// SplashboxWindow

SplashboxWindow::SplashboxWindow()
    : mTimer(this, 1)
{
    SetBackgroundColour(kWindowFace);
    Bind(wxEVT_PAINT, &SplashboxWindow::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, &SplashboxWindow::OnClose, this);
    Bind(wxEVT_TIMER, &SplashboxWindow::OnTimer, this);
    Bind(wxEVT_CHAR_HOOK, &SplashboxWindow::OnCharHook, this);
}

SplashboxWindow::~SplashboxWindow()
{
    mTimer.Stop();
    Splashbox::instance().Forget(this);
}

void SplashboxWindow::PrepareAbout()
{
    Splashbox& box = Splashbox::instance();
    mOrder.clear();
    mWidestExtraLine = 0;
    SetBackgroundColour(kWindowFace);
    const splashbox::Layout layout = box.ComputeLayout(mWidestExtraLine);
    wxString caption;
    const wxString name = wxString::FromUTF8(box.productName);
    if (box.language == 49)
        caption = wxString::FromUTF8("Info über ") + name;
    else if (box.language == 81)
        caption = wxString::FromUTF8(kJapaneseAbout) + " " + name;
    else
        caption = "About " + name;
    SetTitle(caption);
    mOk = new SplashboxButton(this, 1, "OK", wxPoint(layout.okButton.x, layout.okButton.y));
    mOrder.push_back(1);
    mFocused = 1;
    mOk->SetFocusLook(true);
    if (box.infoButton) {
        const wxString label = box.language == 49 ? wxString("Mehr Info...")
            : box.language == 81                  ? wxString::FromUTF8(kJapaneseInfo)
                                                  : wxString("More Info...");
        mInfo = new SplashboxButton(this, 2, label, wxPoint(layout.infoButton.x, layout.infoButton.y));
        mOrder.push_back(2);
    }
    PlaceAboutBox(layout);
    mOk->SetFocus();
}

void SplashboxWindow::PlaceAboutBox(const splashbox::Layout& layout)
{
    // The layout's height counts the title bar as the system reports it; a window manager whose frame
    // the toolkit learns only later would otherwise take it from the client and cut off the buttons.
    const wxSize client(layout.window.width, layout.window.height - captionHeight());
    if (GetClientSize() == client)
        return;
    Move(layout.origin.x, layout.origin.y);
    SetClientSize(client);
}

void SplashboxWindow::StartTimer(int milliseconds)
{
    mTimer.StartOnce(milliseconds);
}

void SplashboxWindow::FocusButton(int number)
{
    mFocused = number;
    for (SplashboxButton* button : { mOk, mInfo }) {
        if (!button)
            continue;
        button->SetFocusLook(button->Number() == number);
        if (button->Number() == number)
            button->SetFocus();
    }
}

void SplashboxWindow::FocusNextButton()
{
    if (mOrder.empty())
        return;
    std::size_t at = 0;
    for (std::size_t i = 0; i < mOrder.size(); ++i)
        if (mOrder[i] == mFocused)
            at = i;
    FocusButton(mOrder[(at + 1) % mOrder.size()]);
}

void SplashboxWindow::RunInfoCallback(SplashboxButton* button)
{
    Splashbox& box = Splashbox::instance();
    if (box.infoCallback && mInfo)
        box.infoCallback(button ? static_cast<wxWindow*>(button) : static_cast<wxWindow*>(mInfo), box.infoUser);
}

void SplashboxWindow::DeleteButtons()
{
    for (SplashboxButton** button : { &mOk, &mInfo }) {
        if (*button) {
            (*button)->Destroy();
            *button = nullptr;
        }
    }
}

bool SplashboxWindow::HandleClose()
{
    Splashbox& box = Splashbox::instance();
    DeleteButtons();
    if (!box.CloseRequested(this))
        return false;
    if (IsModal())
        EndModal(0);
    else
        Destroy();
    return true;
}

void SplashboxWindow::OnClose(wxCloseEvent& event)
{
    if (!HandleClose() && event.CanVeto())
        event.Veto();
}

void SplashboxWindow::OnTimer(wxTimerEvent&)
{
    mTimer.Stop();
    Splashbox::instance().MinimumTimeOver();
}

void SplashboxWindow::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (event.AltDown() && (key == 'I' || key == 'i')) {
        if (mInfo)
            RunInfoCallback(mInfo);
        return;
    }
    if (event.AltDown() && (key == 'O' || key == 'o')) {
        HandleClose();
        return;
    }
    if (key == WXK_ESCAPE) {
        CallAfter([this] { Close(); });
        return;
    }
    event.Skip();
}

void SplashboxWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (mPainting)
        return;
    Splashbox& box = Splashbox::instance();
    dc.SetFont(windowFont());
    for (const std::string& line : box.extra)
        mWidestExtraLine = std::max(mWidestExtraLine, dc.GetTextExtent(wxString::FromUTF8(line)).x);
    const splashbox::Layout layout = box.ComputeLayout(mWidestExtraLine);
    mPainting = true;
    // A longer extra line widens the window.
    if (Splashbox::instance().aboutMode)
        PlaceAboutBox(layout);
    else if (GetSize() != wxSize(layout.window.width, layout.window.height))
        SetSize(layout.origin.x, layout.origin.y, layout.window.width, layout.window.height);
    if (mOk)
        mOk->SetSize(layout.okButton.x, layout.okButton.y, 100, 22);
    if (mInfo)
        mInfo->SetSize(layout.infoButton.x, layout.infoButton.y, 100, 22);
    mPainting = false;

    dc.SetBrush(wxBrush(kWindowFace));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    const Logo band = Splashbox::SeparatorBand();
    const auto drawBand = [&](const Point& at) {
        if (!band.found)
            return;
        wxMemoryDC source;
        source.SelectObjectAsSource(band.bitmap);
        dc.Blit(at.x, at.y, std::min(layout.bandWidth, band.bitmap.GetWidth()), band.bitmap.GetHeight(), &source, 0, 0);
    };
    const Logo maker = box.MakerLogo();
    if (maker.found) {
        dc.DrawBitmap(maker.bitmap, layout.makerLogo.x, layout.makerLogo.y);
        drawBand(layout.secondBand);
    }
    const Logo product = box.ProductLogo();
    if (product.found) {
        dc.DrawBitmap(product.bitmap, layout.productLogo.x, layout.productLogo.y);
        drawBand(layout.firstBand);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(kWindowFace);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(wxString::FromUTF8(box.productLine), layout.productLine.x, layout.productLine.y);
    for (int k = 0; k < std::min(box.extraCount, 3); ++k)
        dc.DrawText(wxString::FromUTF8(box.extra[k]), layout.extraLine[k].x, layout.extraLine[k].y);
    dc.DrawText(wxString::FromUTF8(box.copyright), layout.copyright.x, layout.copyright.y);
}

} // namespace splashbox::internal

#pragma once

#include <QPointer>
#include <QWidget>

class AppModel;
class PlayArea;
class QDialog;
class QPushButton;

// Everything the window shows, top to bottom in one scrolling column: the banner, the game's name and controls, the
// 3D hint, the status, the Play area, the failure panel and the buttons that open the log, settings and about sheets.
// The column fills the window up to a readable width and stays centred beyond it; its texts wrap rather than widen
// it, and the scroll bar shows only when the column is higher than the window.
class ContentView : public QWidget
{
    Q_OBJECT
public:
    // The widest the column gets, its margins included.
    static constexpr int maximumColumnWidth = 640 + 2 * 24;

    explicit ContentView(AppModel& model, QWidget* parent = nullptr);

    // The height the content takes at `width` without scrolling.
    int fullHeight(int width) const;

    // Play, or Stop while the game runs, takes the keyboard focus.
    void focusPlayArea();

private:
    template<class Sheet> void openSheet(QPointer<QDialog>& sheet);
    QWidget* makeCentredPage();
    QWidget* makeThreeDHint();
    QWidget* makeBottomRow();
    QPushButton* makeSheetButton(const QString& text, const char* name, void (ContentView::*open)());
    void openLog();
    void openSettings();
    void openAbout();

    AppModel& m_model;
    QWidget* m_column;
    PlayArea* m_playArea = nullptr;
    // Each sheet while it is shown.
    QPointer<QDialog> m_log;
    QPointer<QDialog> m_settings;
    QPointer<QDialog> m_about;
};

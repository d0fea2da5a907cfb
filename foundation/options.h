// The program options: reading and writing every option, the file history and the favourite lists.
#pragma once

#include "foundation/hashfiles.h"
#include "foundation/inifile.h"
#include "foundation/programtypes.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

class TProgOptionen {
public:
    TProgOptionen();
    // Flushes the options file, then frees the lists and the store.
    virtual ~TProgOptionen();
    TProgOptionen(const TProgOptionen&) = delete;
    TProgOptionen& operator=(const TProgOptionen&) = delete;

    // Opens the store for FileName (once) and reads every option; True when the file existed. A missing, empty or
    // malformed file gives the defaults.
    bool ReadOptions(const QString& FileName);
    virtual void ReadValues();
    // Writes every option into the store; no flush.
    virtual void WriteOptions();
    void ReadOptUpdate();
    // Writes the update settings and flushes (see UpdateFile for a failed flush).
    void WriteOptUpdate();
    void WriteRootPath();
    int ReadNewFunc();
    void WriteNewFunc(int Value);
    void ReadFormState(QWidget* Form);
    void WriteFormState(const QWidget* Form);
    // Writes the options file to disk; False when that failed (the old file is then unchanged). The first failure
    // is told to the user through the message service (logged when there is none); repeats until a flush succeeds
    // again are only logged.
    bool UpdateFile();

    void HistoryAdd(const QString& Filename);
    void HistoryDelete(int32_t Hash);
    void HistoryDelete(const QString& Filename);
    QString HistoryFileName(int Idx) const;
    QString HistoryLastFile() const;
    // Fills Menu with at most ten history entries (the open layout's own entry left out); ItemClick gets the place.
    bool HistoryFillMenu(QMenu* Menu, const std::function<void(int Tag)>& ItemClick);
    bool TextureNotMarked(const QString& Texture) const;
    void TextureMark(const QString& Texture);

    TMyMemIniFile* OptFile() const { return FOptFile.get(); }
    THistoryInfos& History() const { return *FHistory; }
    THashFileInfos& FavLayouts() const { return *FFavLayouts; }
    THashFileInfos& FavImages() const { return *FFavImages; }
    THashFileInfos& FavGraphics() const { return *FFavGraphics; }
    THashFileInfos& FavTextures() const { return *FFavTextures; }

    bool BackupFile = false;
    bool GalerieConfirm = false;
    QString GSPath;
    bool InternetConfirm = false;
    bool WarnKeinDru = false;
    QString UpdDownloadPath;
    TUpdIntervall UpdIntervall = uiUnbekannt;
    QDate UpdLastSearch;

protected:
    void ReadFileHistory();
    bool FlushOptFile();

    std::unique_ptr<TMyMemIniFile> FOptFile;
    std::unique_ptr<THistoryInfos> FHistory;
    std::unique_ptr<THashFileInfos> FFavLayouts;
    std::unique_ptr<THashFileInfos> FFavImages;
    std::unique_ptr<THashFileInfos> FFavGraphics;
    std::unique_ptr<THashFileInfos> FFavTextures;
    bool FFlushFailureShown = false;
};

// The card designer's options: three view switches kept in the registry.
class TFWKOptionen : public TProgOptionen {
public:
    void ReadValues() override;
    void WriteOptions() override;
};

// The single options object, made at first use.
TProgOptionen& GetProgOptionen();
// Frees (and so flushes) the single options object; runs at the very end.
void FreeProgOptionen();

// The day the update search never ran: day number 0.
QDate NoUpdateSearchDate();

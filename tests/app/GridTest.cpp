// The grid complete: thumbnails, the layout switch, sorting, find, filter, export. The window's default
// width holds six thumbnails a row.
#include "WindowFixture.h"

#include "app/GridFiller.h"
#include "text/CodePages.h"
#include "ui/FindDialog.h"
#include "ui/FolderChooser.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>

namespace {

class Grid : public WindowTest {
protected:
    AlbumGrid* grid() { return ui().albumGrid; }
    void list(int albums) {
        ui().stageLine->clear();
        QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return stage() == U(u"获取相册列表完成，共%1个").arg(albums); }))
            << stage().toStdString();
        listingOver(); // a click before the job is idle is a stop
    }
    void switchLayout(bool thumbnails) {
        ui().thumbnailBox->setChecked(thumbnails);
        ASSERT_TRUE(waitFor([&] { return window->gridFiller().modeSwitch() == MODE_SWITCH_IDLE; }));
    }
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < grid()->rowCount(); ++r)
            out << grid()->item(r, c)->text();
        return out;
    }
    QList<int> selectedRows() {
        QList<int> rows;
        for (const QModelIndex& i : grid()->selectionModel()->selectedRows())
            rows << i.row();
        return rows;
    }
};

// A long listing in the thumbnail layout: covers of the rows on screen come first, a scroll re-orders the
// queue, and covers far off screen are let go and loaded again from their cache file, not asked for again.
TEST_F(Grid, CoversOnScreenComeFirstAndFarOnesAreLetGo) {
    DemoOptions o;
    o.albums = 300;
    o.albumsPerPage = 100;
    o.photos = 1;
    o.lockedAlbum = -1;
    o.latencyMs = 60; // 300 covers at eight at a time: about two seconds of them after the listing
    open(&o);
    window->gridFiller().setDecodedLimit(40);
    switchLayout(true);
    list(300);
    grid()->scrollToBottom();
    ASSERT_TRUE(waitFor([&] { return window->gridFiller().coversPending() == 0; }, 60000));

    // The last album, on screen once scrolled there, came before one in the middle.
    const std::vector<std::string> log = site->stats().log();
    const auto position = [&log](int album) {
        const std::string path = "/" + std::to_string(album) + ".jpg";
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind("/cover/", 0) == 0 && log[i].size() > path.size() &&
                log[i].compare(log[i].size() - path.size(), path.size(), path) == 0)
                return int(i);
        return -1;
    };
    const int last = position(site->albums()[299].id.toInt()),
              middle = position(site->albums()[150].id.toInt());
    ASSERT_GE(last, 0);
    ASSERT_GE(middle, 0);
    EXPECT_LT(last, middle);

    // Memory stays bounded; what is on screen shows its cover.
    EXPECT_LE(window->gridFiller().decodedCovers(), 40);
    const int lastRow = grid()->rowCount() - 1;
    EXPECT_TRUE(grid()->item(lastRow, 0)->data(AlbumGrid::kCoverRole).toBool());
    EXPECT_FALSE(grid()->item(0, 0)->data(AlbumGrid::kCoverRole).toBool()); // let go: the placeholder
    const int requested = site->stats().covers.load();
    EXPECT_EQ(requested, 300);

    grid()->scrollToTop();
    ASSERT_TRUE(waitFor([&] { return grid()->item(0, 0)->data(AlbumGrid::kCoverRole).toBool(); }));
    ASSERT_TRUE(waitFor([&] { return window->gridFiller().coversPending() == 0; }));
    EXPECT_EQ(site->stats().covers.load(), requested); // from the cache file
    EXPECT_LE(window->gridFiller().decodedCovers(), 40);
}

// The albums chosen in one layout are chosen in the other, both ways.
TEST_F(Grid, TheSelectionGoesAcrossLayouts) {
    DemoOptions o;
    o.albums = 8;
    o.lockedAlbum = -1;
    open(&o);
    list(8);
    grid()->SelectAlbums({1, 6});
    switchLayout(true);
    EXPECT_EQ(window->selectedAlbums(), (QList<int>{1, 6}));
    grid()->SelectAlbums({2, 6, 7});
    switchLayout(false);
    EXPECT_EQ(window->selectedAlbums(), (QList<int>{2, 6, 7}));
}

TEST_F(Grid, ThumbnailsSixARowWithCoversFetchedOncePerListing) {
    DemoOptions o;
    o.albums = 13;
    o.albumsPerPage = 5;
    o.lockedAlbum = -1;
    open(&o, [](DemoSite& s) {
        s.albums()[1].cover = DemoCover::NotAPicture;
        s.albums()[2].cover = DemoCover::None;
    });
    list(13);
    EXPECT_EQ(site->stats().covers.load(), 0); // the list layout fetches none

    switchLayout(true);
    ASSERT_EQ(grid()->rowCount(), 3);
    ASSERT_EQ(grid()->columnCount(), 6);
    EXPECT_EQ(grid()->item(2, 0)->text(), "13." + site->albums()[12].name);
    EXPECT_EQ(grid()->item(2, 0)->data(AlbumGrid::kAlbumRole).toInt(), 12);
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(grid()->item(2, c), nullptr) << c; // empty cells carry no album
    EXPECT_TRUE(grid()->item(0, 0)->data(AlbumGrid::kCoverRole).toBool());
    EXPECT_FALSE(grid()->item(0, 1)->data(AlbumGrid::kCoverRole).toBool()); // not a picture: the placeholder
    EXPECT_FALSE(grid()->item(0, 2)->data(AlbumGrid::kCoverRole).toBool()); // no cover
    EXPECT_EQ(grid()->item(0, 2)->text(), "3." + site->albums()[2].name);
    EXPECT_EQ(window->gridFiller().coverCount(), 11);
    EXPECT_EQ(site->stats().covers.load(), 12);
    EXPECT_TRUE(QFile::exists(dataDir.path() + "/tmp/0.jpg"));
    EXPECT_FALSE(ui().findLink->isEnabled());
    EXPECT_FALSE(ui().filterLink->isEnabled());

    // Selected cells, row by row: the albums they stand for.
    grid()->item(2, 0)->setSelected(true);
    grid()->item(0, 3)->setSelected(true);
    EXPECT_EQ(window->selectedAlbums(), (QList<int>{3, 12}));

    switchLayout(false);
    EXPECT_TRUE(ui().findLink->isEnabled());
    switchLayout(true);
    // The good covers come from the image list; only the one that was no picture is asked for again.
    EXPECT_EQ(site->stats().covers.load(), 13);
    EXPECT_TRUE(grid()->item(1, 5)->data(AlbumGrid::kCoverRole).toBool());

    list(13); // a new listing forgets the covers
    ASSERT_TRUE(waitFor([&] { return window->gridFiller().coversPending() == 0; }));
    EXPECT_EQ(site->stats().covers.load(), 13 + 12);
}

// Today's photo host shows a cover only to a page of its store: the covers go with the album's address.
TEST_F(Grid, CoversOfAStoreCarryTheirReferer) {
    DemoOptions o;
    o.layout = DemoLayout::Store;
    o.albums = 3;
    o.lockedAlbum = -1;
    open(&o);
    list(3);
    switchLayout(true);
    ASSERT_TRUE(waitFor([&] { return window->gridFiller().coversPending() == 0; }));
    EXPECT_EQ(site->stats().covers.load(), 3);
    EXPECT_EQ(window->gridFiller().coverCount(), 3);
    EXPECT_TRUE(grid()->item(0, 2)->data(AlbumGrid::kCoverRole).toBool());
}

TEST_F(Grid, ASecondClickDuringARebuildAsksAndKeepsTheBox) {
    DemoOptions o;
    o.albums = 30;
    o.albumsPerPage = 30;
    o.lockedAlbum = -1;
    o.latencyMs = 400; // covers arrive slowly, so the rebuild is still running
    open(&o);
    list(30);
    ui().thumbnailBox->setChecked(true);
    EXPECT_EQ(window->gridFiller().modeSwitch(), MODE_SWITCH_RUNNING);
    QString asked;
    answerNextBox(QMessageBox::No, &asked);
    QTest::mouseClick(ui().thumbnailBox, Qt::LeftButton);
    EXPECT_EQ(asked, U(u"模式转换未完成，是否中断？"));
    EXPECT_TRUE(ui().thumbnailBox->isChecked());
    EXPECT_EQ(window->gridFiller().modeSwitch(), MODE_SWITCH_RUNNING);

    answerNextBox(QMessageBox::Yes);
    QTest::mouseClick(ui().thumbnailBox, Qt::LeftButton);
    EXPECT_TRUE(ui().thumbnailBox->isChecked()); // the state of the first click
    EXPECT_EQ(window->gridFiller().modeSwitch(), MODE_SWITCH_IDLE);
    EXPECT_TRUE(window->gridFiller().thumbnails());
}

// Covers of the old list never arrive for the new one; the switch is free again at once.
TEST_F(Grid, ANewListingEndsARebuildStillWaitingForCovers) {
    DemoOptions o;
    o.albums = 20;
    o.albumsPerPage = 20;
    o.lockedAlbum = -1;
    o.latencyMs = 500;
    open(&o);
    list(20);
    ui().thumbnailBox->setChecked(true);
    ASSERT_EQ(window->gridFiller().modeSwitch(), MODE_SWITCH_RUNNING);
    ui().stageLine->clear();
    QTest::mouseClick(ui().getAlbumsButton, Qt::LeftButton);
    EXPECT_EQ(window->gridFiller().modeSwitch(), MODE_SWITCH_IDLE);
    ASSERT_TRUE(waitFor([&] { return stage() == U(u"获取相册列表完成，共20个"); }));
    ASSERT_TRUE(waitFor([&] { return window->gridFiller().coversPending() == 0; }));
    ui().thumbnailBox->setChecked(false); // no question: nothing runs
    EXPECT_FALSE(window->gridFiller().thumbnails());
}

class SortedGrid : public Grid {
protected:
    void SetUp() override {
        DemoOptions o;
        o.albums = 5;
        o.lockedAlbum = -1;
        open(&o, [](DemoSite& s) {
            const int counts[] = {30, 7, 120, 7, 9};
            const char16_t* names[] = {u"春季 ABC", u"夏日 xabcx", u"秋, 冬", u"it's 春天", u"abc"};
            for (int i = 0; i < 5; ++i) {
                s.albums()[size_t(i)].listedCount = counts[i];
                s.albums()[size_t(i)].name = QString::fromUtf16(names[i]);
            }
        });
        list(5);
    }
    void clickHeader(int column) {
        QHeaderView* h = grid()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
};

TEST_F(SortedGrid, HeaderClicksSortByTextAndRenumber) {
    clickHeader(2); // "数量": right-aligned texts order by value
    EXPECT_EQ(column(2), (QStringList{"   7", "   7", "   9", "  30", " 120"}));
    EXPECT_EQ(column(0), (QStringList{"0001", "0002", "0003", "0004", "0005"}));
    EXPECT_EQ(grid()->item(0, 0)->data(AlbumGrid::kAlbumRole).toInt(), 1); // stable: album 2 before album 4
    clickHeader(2);
    EXPECT_EQ(column(2), (QStringList{" 120", "  30", "   9", "   7", "   7"}));
    EXPECT_EQ(column(0), (QStringList{"0001", "0002", "0003", "0004", "0005"}));

    // Cells dragged out are text.
    const QAbstractItemModel* m = grid()->model();
    std::unique_ptr<QMimeData> dragged(m->mimeData({m->index(0, 0), m->index(0, 2), m->index(1, 0)}));
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->text(), "0001\t 120\n0002");

    // The download takes the selected rows in the order the grid shows them.
    grid()->selectRow(0);
    grid()->setSelectionMode(QAbstractItemView::MultiSelection);
    grid()->selectRow(2);
    EXPECT_EQ(window->selectedAlbums(), (QList<int>{2, 4}));
}

TEST_F(SortedGrid, FindMovesTheCurrentRowWrapsAndKeepsTheSelection) {
    QTest::mouseClick(ui().findLink, Qt::LeftButton, {}, ui().findLink->rect().center());
    emit ui().findLink->linkActivated("#find");
    FindDialog* find = window->findWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    auto* keyword = find->findChild<QLineEdit*>("keywordEdit");
    auto* matchCase = find->findChild<QCheckBox*>("matchCaseBox");
    auto* whole = find->findChild<QCheckBox*>("wholeMatchBox");
    auto* next = find->findChild<QPushButton*>("nextButton");
    auto* previous = find->findChild<QPushButton*>("previousButton");
    // "全选" first: finding moves the current row only, whatever is chosen stays chosen.
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    // Rows: 0 春季 ABC, 1 夏日 xabcx, 2 秋, 冬, 3 it's 春天, 4 abc.
    struct Step {
        QString key;
        bool caseSensitive, wholeMatch, forward;
        int currentBefore; // -1: none
        int expected;      // the current row afterwards
    } steps[] = {
        {"ABC", false, false, true, -1, 0},  // no current row: from the top
        {"ABC", false, false, true, 0, 1},   // «xabcx» in any case
        {"ABC", true, false, true, 0, 0},    // case: only row 0, found again after wrapping
        {"ABC", false, true, true, 0, 4},    // whole match in any case: «abc»
        {"abc", false, false, false, -1, 4}, // backward from the end
        {"abc", false, false, false, 0, 4},  // backward wraps to the end
        {"0003", false, false, true, -1, 2}, // the number column is searched too
        {"nothing", false, false, true, 1, 1},
    };
    for (const Step& s : steps) {
        grid()->selectionModel()->setCurrentIndex(
            s.currentBefore < 0 ? QModelIndex() : grid()->model()->index(s.currentBefore, 0),
            QItemSelectionModel::NoUpdate);
        keyword->setText(s.key);
        matchCase->setChecked(s.caseSensitive);
        whole->setChecked(s.wholeMatch);
        QTest::mouseClick(s.forward ? next : previous, Qt::LeftButton);
        EXPECT_EQ(grid()->currentListRow(), s.expected) << s.key.toStdString() << " from " << s.currentBefore;
        EXPECT_EQ(window->selectedAlbums(), (QList<int>{0, 1, 2, 3, 4})) << s.key.toStdString();
    }
    EXPECT_TRUE(ui().selectAllBox->isChecked());
    QString shown;
    answerNextBox(QMessageBox::Ok, &shown);
    keyword->setText("   ");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(shown, U(u"关键字不能为空"));
    QTest::mouseClick(find->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(grid()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// Chosen albums stay chosen through a sort, a filter and its clearing: the download takes those albums, not
// the rows where they used to be.
TEST_F(SortedGrid, TheSelectionFollowsTheAlbumsThroughSortAndFilter) {
    grid()->selectRow(1); // 夏日 xabcx
    grid()->setSelectionMode(QAbstractItemView::MultiSelection);
    grid()->selectRow(3); // it's 春天
    grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ASSERT_EQ(window->selectedAlbums(), (QList<int>{1, 3}));
    QHeaderView* header = grid()->horizontalHeader();
    EXPECT_FALSE(header->isSortIndicatorShown());
    const auto chosen = [&] {
        const QList<int> albums = window->selectedAlbums();
        return QSet<int>(albums.cbegin(), albums.cend());
    };

    clickHeader(1); // "名称"
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(chosen(), (QSet<int>{1, 3}));
    for (int row : selectedRows())
        EXPECT_TRUE(grid()->albumAtRow(row) == 1 || grid()->albumAtRow(row) == 3) << row;
    clickHeader(1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(0); // the site's order again, no column sorted
    EXPECT_FALSE(header->isSortIndicatorShown());
    for (int row = 0; row < grid()->rowCount(); ++row)
        EXPECT_EQ(grid()->albumAtRow(row), row);
    EXPECT_EQ(chosen(), (QSet<int>{1, 3}));
    EXPECT_EQ(window->findChild<QLabel*>("selectedCountLine")->text(), U(u"已选2个"));

    // A filter keeps the chosen albums that keep their rows, says how many of all show, and clears.
    QTimer::singleShot(0, [] {
        auto* prompt = qobject_cast<FindDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(prompt, nullptr);
        prompt->findChild<QLineEdit*>("keywordEdit")->setText(U(u"春"));
        QTest::mouseClick(prompt->findChild<QPushButton*>("nextButton"), Qt::LeftButton);
    });
    emit ui().filterLink->linkActivated("#filter");
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(window->selectedAlbums(), QList<int>{3});
    EXPECT_EQ(ui().albumGroup->title(), U(u"相册列表(显示2个，共5个)"));
    auto* clear = window->findChild<QLabel*>("clearFilterLink");
    ASSERT_TRUE(clear->isVisible());
    EXPECT_TRUE(clear->text().contains("href="));
    emit clear->linkActivated("#clear-filter");
    EXPECT_EQ(grid()->rowCount(), 5);
    EXPECT_EQ(window->selectedAlbums(), QList<int>{3});
    EXPECT_EQ(ui().albumGroup->title(), U(u"相册列表(共5个)"));
    EXPECT_FALSE(clear->isVisible());
}

TEST_F(SortedGrid, AFilterKeepsMatchingAlbumsForOneRebuild) {
    auto filterWith = [&](const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* prompt = qobject_cast<FindDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(prompt, nullptr);
            EXPECT_FALSE(prompt->findChild<QCheckBox*>("matchCaseBox")->isVisible());
            EXPECT_EQ(prompt->findChild<QPushButton*>("nextButton")->text(), U(u"筛选"));
            prompt->findChild<QLineEdit*>("keywordEdit")->setText(text);
            QTest::mouseClick(prompt->findChild<QPushButton*>("nextButton"), Qt::LeftButton);
        });
        emit ui().filterLink->linkActivated("#filter");
    };
    filterWith(U(u"春"));
    EXPECT_EQ(column(1), (QStringList{U(u"春季 ABC"), U(u"it's 春天")}));
    EXPECT_EQ(column(0), (QStringList{"0001", "0002"}));
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    EXPECT_EQ(window->selectedAlbums(), (QList<int>{0, 3}));
    QTest::mouseClick(ui().selectAllBox, Qt::LeftButton);
    filterWith("   "); // blanks: every album
    EXPECT_EQ(grid()->rowCount(), 5);
    filterWith("abc");
    EXPECT_EQ(grid()->rowCount(), 2);
    switchLayout(true); // the filter lived for one rebuild
    switchLayout(false);
    EXPECT_EQ(grid()->rowCount(), 5);
}

TEST_F(SortedGrid, ExportWritesGbkFieldsByteForByte) {
    const QString path = dataDir.path() + "/albums.csv";
    FolderChooser::QueueChoice(path);
    emit ui().exportLink->linkActivated("#export");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray expected = WideToGbk(U(u"0001,春季 ABC,  30,,,,\r\n"
                                            u"0002,夏日 xabcx,   7,,,,\r\n"
                                            u"0003,秋',' 冬, 120,,,,\r\n"
                                            u"0004,its 春天,   7,,,,\r\n"
                                            u"0005,abc,   9,,,,\r\n"));
    EXPECT_EQ(bytes, expected) << BytesToWide(bytes, CP_SYSTEM_ANSI).toStdString();
}

TEST_F(Grid, ExportOfAnEmptyGridAndANameWithoutExtension) {
    open();
    const QString base = dataDir.path() + "/albums";
    QTimer::singleShot(0, [base] {
        QFileDialog* dialog = nullptr;
        const bool shown = QTest::qWaitFor([&dialog] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        });
        ASSERT_TRUE(shown) << "no file dialog";
        dialog->selectFile(base);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    emit ui().exportLink->linkActivated("#export");
    QFile f(base + ".csv");
    ASSERT_TRUE(f.exists());
    EXPECT_EQ(f.size(), 0);
}

} // namespace

#pragma once
// Reads the rows of a statement into a new RowStore, whatever engine steps it: block after block
// of packed cells, and, for an asynchronous list, the hand-over of the store once its first block
// is full, the later blocks going through the feed while the reading goes on. Private to
// platform/db.
#include "platform/db/sqlstatement.h"
#include "platform/os/eroare.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::db::detail {

// Computed columns of SQLite have no declared type: take it from the first value they hold.
void typeUntyped(std::vector<int> &types, const CellBlock &b);

// `nextRow(block, row, packer)` packs the next row of the statement into row `row` of `block`
// and answers true, or answers false once there is none; it throws platform::Eroare on a
// failure. `columns` lists hidden columns last, in the order the packer fills them. `motor`
// names the engine in the errors raised here.
template <typename NextRow>
std::shared_ptr<RowStore> fillStore(std::vector<ColumnInfo> columns, const RunOptions &options, NextRow &&nextRow,
                                    const QString &motor) {
    const int n = int(columns.size());
    RowFeed *feed = options.feed.get();
    const int blockRows = feed ? std::max(1, options.blockRows) : 1024;
    const int firstRows = feed ? options.firstBlockSize() : blockRows;
    // Going on with a store already handed over: nothing is made, every block goes to the feed.
    const bool continuing = feed && options.continuesArena;
    // The types in the store's order of its columns: the final types a continued reading hands
    // over follow the store it continues.
    orderHiddenLast(columns);
    std::vector<int> types(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        types[std::size_t(i)] = columns[std::size_t(i)].type;
    auto store = continuing ? nullptr : std::make_shared<RowStore>(std::move(columns), firstRows, blockRows);
    // The texts' arena lives as long as the reading does, even when whoever shows the list lets
    // it go: after the hand-over the reader keeps no hold on the store, so the last holder
    // dropping it stops the reading.
    const std::shared_ptr<TextArena> arena = continuing ? options.continuesArena : store->sharedArena();
    CellPacker packer(*arena, n);
    bool handedOver = continuing;
    std::weak_ptr<RowStore> shown = continuing ? options.continues : std::weak_ptr<RowStore>();
    const auto handOver = [&] {
        for (int i = 0; i < n; ++i)
            store->setColumnType(i, types[std::size_t(i)]);
        store->attachFeed(options.feed);
        handedOver = true;
        shown = store;
        options.firstBlock(std::move(store));
    };
    auto block = std::make_unique<CellBlock>(continuing ? blockRows : firstRows, n);
    const auto finishBlock = [&] {
        typeUntyped(types, *block);
        if (!feed) {
            store->appendBlock(std::move(block));
        } else {
            if (!handedOver) {
                store->appendBlock(std::move(block));
                handOver();
            } else {
                std::lock_guard lock(feed->mutex);
                feed->readyRows += block->rows;
                feed->ready.push_back(std::move(block));
            }
            feed->changed.notify_all();
            if (options.blockReady)
                options.blockReady();
        }
    };
    // No block follows: the reading ended (or failed) after the store was handed over.
    const auto closeFeed = [&](bool failed) {
        {
            std::lock_guard lock(feed->mutex);
            if (failed)
                feed->failed = true;
            else
                feed->finalTypes = types;
            feed->finished = true;
        }
        feed->changed.notify_all();
        if (options.blockReady)
            options.blockReady();
    };
    try {
        while (nextRow(*block, block->rows, packer)) {
            if (++block->rows == block->capacity) {
                finishBlock();
                if (options.firstBlockOnly && feed)
                    return {};   // the rest is read by the reading that continues this one
                block = std::make_unique<CellBlock>(blockRows, n);
            }
        }
    } catch (...) {
        // A list already shown is cut short: the GUI drops what it holds of it.
        if (handedOver)
            closeFeed(true);
        throw;
    }
    if (block->rows > 0 || !handedOver)
        finishBlock();
    for (int i = 0; i < n; ++i)
        if (types[std::size_t(i)] == 0)
            types[std::size_t(i)] = adVarWChar;
    if (feed) {
        closeFeed(false);
        store = shown.lock();
        if (!store)   // dropped while read: nobody wants the rest of the statement
            throw Eroare(err::OperatieAnulata, QStringLiteral("Operatia a fost anulata."), motor);
    } else {
        for (int i = 0; i < n; ++i)
            store->setColumnType(i, types[std::size_t(i)]);
    }
    return store;
}

}  // namespace platform::db::detail

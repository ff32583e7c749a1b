// The allocator against a plain model: one bool per page and per extent,
// with the allocation order written out as simply as possible. Random
// requests and frees must give the same pages, bits and image length, and
// the bitmap pages written to the image must load back to the same bits.
#include "sfs_fixture.h"

#include "TFreeSpaceManager.h"

#include <random>

using namespace sfs;
using namespace sfstest;

namespace {

// A deliberately simple reference allocator. Extent x covers pages 1+x*e through x*e+e, and page 0
// is never handed out. gam[x] marks an extent whose every page is free, and sgam[x] marks one that
// mixed requests may share because it still has free pages.
struct ModelAllocator {
    int64_t e = 0;
    int64_t pfsRun = 0, gamRun = 0;  // pages per PFS page, extents per GAM page
    std::vector<bool> free{false};  // index = page; page 0 never free
    std::vector<bool> gam, sgam;
    int64_t imagePages = 1;

    int64_t Extents() const { return static_cast<int64_t>(gam.size()); }
    // Counts the free pages of extent x; with e = 5, extent 2 is pages 11 to 15.
    int64_t FreeIn(int64_t x) const {
        int64_t n = 0;
        for (int64_t p = 1 + x * e; p < 1 + (x + 1) * e; ++p) n += free[p];
        return n;
    }
    // Takes up to want free pages from extent x in ascending order. An extent that was wholly free
    // stops being free and becomes shared only for a mixed request. One left with no free page is
    // never shared.
    void Take(int64_t x, int64_t want, bool uniform, std::vector<int32_t>& out) {
        const bool wasFree = FreeIn(x) == e;
        int64_t taken = 0;
        for (int64_t p = 1 + x * e; p < 1 + (x + 1) * e && taken < want; ++p)
            if (free[p]) free[p] = false, out.push_back(static_cast<int32_t>(p)), ++taken;
        if (!taken) return;
        if (wasFree) gam[x] = false, sgam[x] = !uniform;
        if (FreeIn(x) == 0) sgam[x] = false;
    }
    // Adds one extent and returns how many of its pages the pending request can use. The extent
    // that opens a PFS run gives its first page to the PFS bitmap, and every gamRun-th extent
    // gives its next two pages to GAM and SGAM, so extent 0 loses pages 1, 2 and 3. An extent
    // holding bitmaps is not wholly free, so a uniform request gains nothing from it.
    int64_t Append(bool uniform) {
        const int64_t x = Extents(), first = 1 + x * e;
        free.resize(first + e, true);
        gam.push_back(true);
        sgam.push_back(false);
        bool bitmaps = false;
        if ((first - 1) % pfsRun == 0) free[first] = false, bitmaps = true;
        if (x % gamRun == 0) free[first + 1] = free[first + 2] = false, bitmaps = true;
        imagePages = first + e;
        if (!bitmaps) return e;
        gam[x] = false;
        sgam[x] = FreeIn(x) > 0;
        return uniform ? 0 : FreeIn(x);
    }
    // Searches in this order: the extent holding nearPage, then existing extents from the lowest,
    // then new extents appended until their usable pages cover what is missing, searched the same
    // way.
    std::vector<int32_t> Get(int64_t n, int64_t nearPage, bool uniform) {
        std::vector<int32_t> out;
        auto missing = [&] { return n - static_cast<int64_t>(out.size()); };
        if (nearPage >= 1 && (nearPage - 1) / e < Extents()) Take((nearPage - 1) / e, n, uniform, out);
        for (int64_t x = 0; x < Extents() && missing() > 0; ++x)
            if (gam[x] || (!uniform && sgam[x])) Take(x, missing(), uniform, out);
        const int64_t firstNew = Extents();
        for (int64_t gained = 0; gained < missing();) gained += Append(uniform);
        for (int64_t x = firstNew; x < Extents() && missing() > 0; ++x)
            if (gam[x] || (!uniform && sgam[x])) Take(x, missing(), uniform, out);
        for (int32_t p : out) imagePages = std::max<int64_t>(imagePages, p + 1);
        return out;
    }
    // Finds the highest used page before freeing; if that page is among those freed, the image
    // ends before it, so highest 40 with imagePages 41 gives 40. Any extent left with every page
    // free turns back to wholly free and unshared.
    void Free(const std::vector<int32_t>& pages) {
        int64_t highest = 0;
        for (int64_t p = static_cast<int64_t>(free.size()) - 1; p >= 1; --p)
            if (!free[p]) {
                highest = p;
                break;
            }
        bool cut = false;
        for (int32_t p : pages) free[p] = true, cut = cut || p == highest;
        for (int32_t p : pages)
            if (FreeIn((p - 1) / e) == e) gam[(p - 1) / e] = true, sgam[(p - 1) / e] = false;
        if (cut) imagePages = std::min(imagePages, highest);
    }
};

TEST(ContainerAllocator, MatchesThePlainModelOverRandomRequestsAndFrees) {
    // Small pages so that several PFS runs (512 extents each) are crossed.
    constexpr int32_t kPage = 544;
    for (int32_t extent : {8, 5, 3}) {
        TSFSHugeFile file;
        std::vector<uint8_t> image(part::kSize + header::kSize);
        EncodePartHeader(image.data());
        file.Assign(image);
        TPageFileManager pages(file);
        pages.Header().pageSize = kPage;
        pages.Header().extentSize = extent;
        pages.SaveHeader();
        TFreeSpaceManager space(pages, nullptr);
        space.Reset();
        const BitmapGeometry geo = space.Geometry();
        ModelAllocator model;
        model.e = extent;
        // The PFS run is counted in pages, so (first-1) % pfsRun == 0 marks each extent where a
        // PFS page starts.
        model.pfsRun = geo.extentsPerPfs * extent;
        model.gamRun = geo.extentsPerGam;

        // Seeding with the extent size makes each of the three runs repeat exactly.
        std::mt19937 rng(static_cast<uint32_t>(extent));
        std::vector<std::vector<int32_t>> owned;
        for (int step = 0; step < 1500; ++step) {
            // Two steps in three request pages, as does every step while nothing is owned; the
            // rest free one owned allocation picked at random.
            if (owned.empty() || rng() % 3 != 0) {
                // One request in four may ask for up to 300 pages, enough to append several
                // extents in one call.
                const int64_t n = 1 + static_cast<int64_t>(rng() % (rng() % 4 == 0 ? 300 : 12));
                const bool uniform = rng() % 2 == 0;
                // The hint is either page 1 or the page after the last page of an owned
                // allocation, so requests often land next to earlier ones.
                const int64_t nearPage = owned.empty() || rng() % 4 == 0 ? 1 : owned[rng() % owned.size()].back() + 1;
                const auto got = space.GetPages(n, nearPage, uniform);
                ASSERT_EQ(got, model.Get(n, nearPage, uniform)) << "step " << step << " extent " << extent;
                owned.push_back(got);
            } else {
                const size_t i = rng() % owned.size();
                space.FreePages(owned[i]);
                model.Free(owned[i]);
                owned.erase(owned.begin() + static_cast<std::ptrdiff_t>(i));
            }
            ASSERT_EQ(pages.PagesInImage(), model.imagePages) << "step " << step;
        }
        ASSERT_EQ(space.ExtentCount(), model.Extents());
        ASSERT_GT(pages.Header().pfsPages, 2) << "the scenario must cross PFS runs";
        // Bitmaps as written into the image load back to the model's bits.
        pages.EnsurePages(pages.Header().totalPages);
        TFreeSpaceManager loaded(pages, nullptr);
        loaded.Load();
        for (int64_t p = 1; p < static_cast<int64_t>(model.free.size()); ++p)
            ASSERT_EQ(loaded.PageFree(p), model.free[p]) << "page " << p;
        for (int64_t x = 0; x < model.Extents(); ++x) {
            ASSERT_EQ(loaded.ExtentFree(x), model.gam[x]) << "extent " << x;
            ASSERT_EQ(loaded.ExtentShared(x), model.sgam[x]) << "extent " << x;
        }
    }
}

}  // namespace

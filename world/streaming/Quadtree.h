#pragma once

#include "platform/engine/Log.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace Veldra
{

/// A point quadtree over a 2D rectangle (world x and z) that stores values at positions and answers,
/// lazily, which values lie inside a rectangle. A leaf holds up to `nodeCapacity` nodes, then splits
/// into four quadrants of capacity 32; a leaf too deep or too small to split again (values at one
/// position can never be separated) keeps every further node itself. The tree owns its quadrants; it
/// is movable but not copyable.
template <typename T> class alignas(64) Quadtree
{
public:
    /// One stored value and its position.
    class QuadtreeNode
    {
    public:
        /// A node at `position` (world x, z) holding `value`.
        QuadtreeNode(engine::Vector2 position, T value) : m_position(position), m_value(std::move(value)) {}
        /// World x and z of the value.
        const engine::Vector2& Position() const { return m_position; }
        /// The stored value.
        const T& Value() const { return m_value; }

    private:
        engine::Vector2 m_position;
        T m_value;
    };

    class Sequence;

    /// Leaf capacity of a tree built without one.
    static constexpr int kDefaultNodeCapacity = 32;
    /// Leaf capacity of every quadrant created by a split, whatever the parent's own capacity.
    static constexpr int kChildNodeCapacity = 32;
    /// Deepest level that may still split. Values at one position (or closer than float resolution)
    /// can never be separated, so below this a leaf keeps every extra node instead of splitting on.
    static constexpr int kMaxDepth = 24;

    /// The nodes one tree holds, in insertion order. The first 32 live inside the tree object itself,
    /// so a leaf's nodes sit right beside its boundaries and a quadrant's siblings beside it.
    class NodeList
    {
    public:
        NodeList() = default;
        NodeList(const NodeList&) = delete;
        NodeList& operator=(const NodeList&) = delete;
        NodeList(NodeList&& other) noexcept { TakeFrom(other); }
        NodeList& operator=(NodeList&& other) noexcept
        {
            if (this != &other)
            {
                Reset();
                TakeFrom(other);
            }
            return *this;
        }
        ~NodeList() { Reset(); }

        /// Number of nodes.
        std::size_t size() const { return m_size; }
        /// True when there is no node.
        bool empty() const { return m_size == 0; }
        /// The nodes, contiguous.
        const QuadtreeNode* data() const { return m_heap ? m_heap : Inline(); }
        const QuadtreeNode* begin() const { return data(); }
        const QuadtreeNode* end() const { return data() + m_size; }
        const QuadtreeNode& operator[](std::size_t i) const { return data()[i]; }
        const QuadtreeNode& front() const { return data()[0]; }

    private:
        friend class Quadtree;
        static constexpr std::size_t kInline = kChildNodeCapacity;

        QuadtreeNode* Inline() { return std::launder(reinterpret_cast<QuadtreeNode*>(m_inline)); }
        const QuadtreeNode* Inline() const
        {
            return std::launder(reinterpret_cast<const QuadtreeNode*>(m_inline));
        }
        QuadtreeNode* Data() { return m_heap ? m_heap : Inline(); }
        std::size_t Capacity() const { return m_heap ? m_capacity : kInline; }

        void Reserve(std::size_t wanted)
        {
            if (wanted <= Capacity())
            {
                return;
            }
            QuadtreeNode* fresh = std::allocator<QuadtreeNode>().allocate(wanted);
            QuadtreeNode* old = Data();
            for (std::size_t i = 0; i < m_size; ++i)
            {
                new (fresh + i) QuadtreeNode(std::move(old[i]));
                old[i].~QuadtreeNode();
            }
            FreeHeap();
            m_heap = fresh;
            m_capacity = static_cast<std::uint32_t>(wanted);
        }

        void PushBack(QuadtreeNode&& node)
        {
            if (m_size == Capacity())
            {
                Reserve(Capacity() * 2);
            }
            new (Data() + m_size) QuadtreeNode(std::move(node));
            ++m_size;
        }

        // Keeps the order of the nodes after `index`.
        void Erase(std::size_t index)
        {
            QuadtreeNode* d = Data();
            for (std::size_t i = index; i + 1 < m_size; ++i)
            {
                d[i].~QuadtreeNode();
                new (d + i) QuadtreeNode(std::move(d[i + 1]));
            }
            d[m_size - 1].~QuadtreeNode();
            --m_size;
        }

        void Clear()
        {
            QuadtreeNode* d = Data();
            for (std::size_t i = 0; i < m_size; ++i)
            {
                d[i].~QuadtreeNode();
            }
            m_size = 0;
        }

        void Reset()
        {
            Clear();
            FreeHeap();
        }

        void FreeHeap()
        {
            if (m_heap)
            {
                std::allocator<QuadtreeNode>().deallocate(m_heap, m_capacity);
                m_heap = nullptr;
                m_capacity = 0;
            }
        }

        void TakeFrom(NodeList& other)
        {
            if (other.m_heap)
            {
                m_heap = std::exchange(other.m_heap, nullptr);
                m_capacity = std::exchange(other.m_capacity, 0);
                m_size = std::exchange(other.m_size, 0);
                return;
            }
            for (std::size_t i = 0; i < other.m_size; ++i)
            {
                new (Inline() + i) QuadtreeNode(std::move(other.Inline()[i]));
            }
            m_size = other.m_size;
            other.Clear();
        }

        QuadtreeNode* m_heap = nullptr;
        std::uint32_t m_size = 0;
        std::uint32_t m_capacity = 0;
        alignas(QuadtreeNode) std::byte m_inline[kInline * sizeof(QuadtreeNode)];
    };

    /// An empty tree covering `boundaries` (x min, y min, width, height; max edges outside) whose leaf
    /// splits after `nodeCapacity` nodes.
    explicit Quadtree(engine::Rect boundaries, int nodeCapacity = kDefaultNodeCapacity)
        : Quadtree(boundaries, nodeCapacity, 0)
    {
    }

    Quadtree(Quadtree&&) noexcept = default;
    Quadtree& operator=(Quadtree&&) noexcept = default;
    Quadtree(const Quadtree&) = delete;
    Quadtree& operator=(const Quadtree&) = delete;

    /// Stores `value` at (x, y); false when the position lies outside the boundaries.
    bool Insert(float x, float y, T value) { return Insert(engine::Vector2(x, y), std::move(value)); }

    /// Stores `value` at `position`; false when the position lies outside the boundaries.
    bool Insert(engine::Vector2 position, T value)
    {
        QuadtreeNode node(position, std::move(value));
        return InsertNode(node);
    }

    /// The values whose positions lie inside `range` (all four edges included): quadrant 0 to 3 of a
    /// split tree, then the values float rounding kept in the split tree itself. A subtree is searched
    /// only when it overlaps `range` strictly, so a range that merely touches a subtree's edge finds
    /// nothing there. Computed step by step as the caller iterates; the tree must outlive the sequence.
    Sequence Find(engine::Rect range) const { return Sequence(this, range); }

    /// Removes the first value stored exactly at (x, z). The value is not compared: whatever is stored
    /// there first goes. False when nothing is stored at that position.
    bool Remove(float x, float z, const T& value) { return Remove(engine::Vector2(x, z), value); }

    /// Removes the first value stored exactly at `position`, whatever its value.
    bool Remove(engine::Vector2 position, const T& /*value*/) { return RemoveAt(position); }

    /// Number of values stored in this tree and all its quadrants.
    int Count() const { return m_count; }

    /// Splits a leaf into four quadrants and moves its nodes into them. Does nothing when the tree is
    /// already split (its quadrants' values would be lost) or too small to split further.
    void Subdivide()
    {
        if (children || !CanSubdivide())
        {
            return;
        }
        const float halfWidth = boundaries.width * 0.5f;
        const float halfHeight = boundaries.height * 0.5f;
        const float x = boundaries.x;
        const float y = boundaries.y;
        const int depth = m_depth + 1;
        children.reset(new std::array<Quadtree, 4>{{
            Quadtree(engine::Rect(x, y, halfWidth, halfHeight), kChildNodeCapacity, depth),
            Quadtree(engine::Rect(x + halfWidth, y, halfWidth, halfHeight), kChildNodeCapacity, depth),
            Quadtree(engine::Rect(x, y + halfHeight, halfWidth, halfHeight), kChildNodeCapacity, depth),
            Quadtree(engine::Rect(x + halfWidth, y + halfHeight, halfWidth, halfHeight), kChildNodeCapacity,
                     depth),
        }});
        ++m_version;
        // Taken out first: a node that float rounding keeps out of every quadrant comes back into
        // `nodes`, which must not be the list being walked.
        std::vector<QuadtreeNode> moving;
        moving.reserve(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            moving.push_back(std::move(nodes.Data()[i]));
        }
        nodes.Reset();
        m_count = 0;
        for (QuadtreeNode& node : moving)
        {
            InsertNode(node);
        }
    }

    /// Turns a split tree back into a leaf holding every value of its quadrants, quadrant 0 to 3.
    void Combine()
    {
        if (!children)
        {
            return;
        }
        for (Quadtree& child : *children)
        {
            // A quadrant may itself be split when this tree's capacity exceeds the quadrants' one;
            // flattening it first keeps its values.
            child.Combine();
            for (std::size_t i = 0; i < child.nodes.size(); ++i)
            {
                nodes.PushBack(std::move(child.nodes.Data()[i]));
            }
        }
        children.reset();
        ++m_version;
    }

    /// How many nodes a leaf holds before it splits.
    int NodeCapacity() const { return nodeCapacity; }
    /// The nodes held directly by this tree (empty once split, apart from rounding leftovers).
    const NodeList& Nodes() const { return nodes; }
    /// The four quadrants (lower-left, lower-right, upper-left, upper-right), or null for a leaf.
    const std::array<Quadtree, 4>* Children() const { return children.get(); }
    /// The area this tree covers.
    const engine::Rect& Boundaries() const { return boundaries; }
    /// Level of this tree: 0 for a tree built by the public constructor, one more per split above it.
    int Depth() const { return m_depth; }

private:
    Quadtree(engine::Rect bounds, int capacity, int depth)
        : boundaries(bounds), nodeCapacity(capacity), m_depth(depth)
    {
        // Bounded so that an absurd capacity costs memory only as nodes arrive.
        nodes.Reserve(static_cast<std::size_t>(std::clamp(capacity, 0, 1024)));
    }

    bool CanSubdivide() const
    {
        if (m_depth >= kMaxDepth)
        {
            return false;
        }
        // Once half the size no longer moves the split line strictly inside the box, the quadrants
        // would be empty or degenerate and splitting could never end.
        const float splitX = boundaries.x + boundaries.width * 0.5f;
        const float splitY = boundaries.y + boundaries.height * 0.5f;
        return boundaries.x < splitX && splitX < boundaries.XMax() && boundaries.y < splitY &&
               splitY < boundaries.YMax();
    }

    int Quadrant(engine::Vector2 p) const
    {
        const std::array<Quadtree, 4>& c = *children;
        return 3 - 2 * (p.y < c[2].boundaries.y ? 1 : 0) - (p.x < c[1].boundaries.x ? 1 : 0);
    }

    // `node` is moved from only when this call stores it, so a refusing quadrant leaves it intact.
    bool InsertNode(QuadtreeNode& node)
    {
        if (!boundaries.Contains(node.Position()))
        {
            return false;
        }
        if (children)
        {
            if ((*children)[Quadrant(node.Position())].InsertNode(node))
            {
                ++m_count;
                ++m_version;
                return true;
            }
            // Only float rounding at a quadrant's outer edge gets here; the node stays with this tree.
        }
        if (static_cast<int>(nodes.size()) < nodeCapacity || children || !CanSubdivide())
        {
            nodes.PushBack(std::move(node));
            ++m_count;
            ++m_version;
            return true;
        }
        Subdivide();
        return InsertNode(node);
    }

    bool RemoveAt(engine::Vector2 p)
    {
        if (m_count == 0 || !boundaries.Contains(p))
        {
            return false;
        }
        if (children)
        {
            Quadtree& child = (*children)[Quadrant(p)];
            const std::uint32_t childVersion = child.m_version;
            bool removed = false;
            if (child.RemoveAt(p))
            {
                --m_count;
                removed = true;
            }
            else
            {
                // A position float rounding kept out of its quadrant was stored in this tree itself.
                removed = RemoveOwnNode(p);
            }
            // The quadrant may have changed (combined) even when nothing was removed there.
            if (child.m_version != childVersion)
            {
                ++m_version;
            }
            if (nodeCapacity >= m_count)
            {
                Combine();
            }
            return removed;
        }
        return RemoveOwnNode(p);
    }

    // Removes the first node of `nodes` at exactly `p`.
    bool RemoveOwnNode(engine::Vector2 p)
    {
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            const engine::Vector2& q = nodes[i].Position();
            if (q.x == p.x && q.y == p.y)
            {
                nodes.Erase(i);
                --m_count;
                ++m_version;
                return true;
            }
        }
        return false;
    }

    // What a Find reads of every quadrant it passes comes first, in the tree's first cache line.
    engine::Rect boundaries;
    int m_count = 0;
    int nodeCapacity;
    std::unique_ptr<std::array<Quadtree, 4>> children;
    int m_depth = 0;
    // Bumped by every change below this tree, so a running Find notices a change instead of walking
    // freed quadrants.
    std::uint32_t m_version = 0;
    NodeList nodes;

    // The walk of one Find: a stack with one frame per split subtree reached, holding the next quadrant
    // to visit, and the run of nodes left in the leaf being scanned. Subtrees not reached cost nothing.
    class Cursor
    {
    public:
        Cursor(const Quadtree* tree, engine::Rect range) : m_tree(tree), m_range(range) {}
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        bool Started() const { return m_state != State::Fresh; }
        bool Done() const { return m_state == State::Done; }
        const T& Current() const { return *m_current; }

        // The scan of the current leaf is small enough to inline into the caller's loop; entering the
        // next leaf, starting and stopping are not.
        bool MoveNext()
        {
            if (m_state == State::Running && m_tree->m_version == m_version) [[likely]]
            {
                if (ScanLeaf())
                {
                    return true;
                }
            }
            return MoveNextSlow();
        }

    private:
        struct Frame
        {
            const Quadtree* tree;
            // Quadrants still to visit that overlap the range, bit i for quadrant i.
            unsigned quadrants;
            // The split tree's own nodes (rounding leftovers) are still to be scanned, after quadrant 3.
            bool ownNodesPending;
        };
        enum class State
        {
            Fresh,
            Running,
            Done,
        };

        bool ScanLeaf()
        {
            while (m_leafNext != m_leafEnd)
            {
                const QuadtreeNode& node = *m_leafNext++;
                const engine::Vector2& p = node.Position();
                if (m_xMin <= p.x && p.x <= m_xMax && m_yMin <= p.y && p.y <= m_yMax)
                {
                    m_current = &node.Value();
                    return true;
                }
            }
            return false;
        }

        [[gnu::noinline]] bool MoveNextSlow()
        {
            if (m_state == State::Done)
            {
                return false;
            }
            if (m_state == State::Fresh)
            {
                Start();
            }
            else if (m_tree->m_version != m_version)
            {
                engine::Log::Error("Quadtree changed while a Find was walking it; the walk stops.");
                Finish();
                return false;
            }
            for (;;)
            {
                if (ScanLeaf())
                {
                    return true;
                }
                if (!EnterNextLeaf())
                {
                    Finish();
                    return false;
                }
            }
        }

        void Start()
        {
            m_state = State::Running;
            m_version = m_tree->m_version;
            m_xMin = m_range.XMin();
            m_xMax = m_range.XMax();
            m_yMin = m_range.YMin();
            m_yMax = m_range.YMax();
            if (Reaches(*m_tree))
            {
                Enter(*m_tree);
            }
        }

        void Finish()
        {
            m_state = State::Done;
            m_current = nullptr;
            m_leafNext = m_leafEnd = nullptr;
            m_depth = 0;
        }

        // A split subtree gets a frame; a leaf becomes the node run the walk scans next.
        void Enter(const Quadtree& tree)
        {
            if (tree.children)
            {
                // The quadrants' areas follow from this tree's own, exactly as the split computed them,
                // so quadrants outside the range are never touched, and those inside are fetched from
                // memory together instead of one after another.
                const engine::Rect& b = tree.boundaries;
                const float halfWidth = b.width * 0.5f;
                const float halfHeight = b.height * 0.5f;
                const float xs[2] = {b.x, b.x + halfWidth};
                const float ys[2] = {b.y, b.y + halfHeight};
                unsigned columns = 0;
                unsigned rows = 0;
                for (unsigned i = 0; i < 2; ++i)
                {
                    columns |= (xs[i] < m_xMax && xs[i] + halfWidth > m_xMin ? 1u : 0u) << i;
                    rows |= (ys[i] < m_yMax && ys[i] + halfHeight > m_yMin ? 1u : 0u) << i;
                }
                const unsigned mask =
                    (columns | columns << 2) & ((rows & 1u ? 3u : 0u) | (rows & 2u ? 12u : 0u));
                for (unsigned i = 0; i < 4; ++i)
                {
                    if (mask & (1u << i))
                    {
                        const char* line = reinterpret_cast<const char*>(&(*tree.children)[i]);
                        __builtin_prefetch(line);
                        __builtin_prefetch(line + 64);
                        __builtin_prefetch(line + 128);
                    }
                }
                m_frames[m_depth++] = Frame{&tree, mask, !tree.nodes.empty()};
                return;
            }
            m_leafNext = tree.nodes.data();
            m_leafEnd = m_leafNext + tree.nodes.size();
            // Ask for the rest of a long run now. Nodes kept inside the tree object start within the
            // first lines, which came with the quadrant's own prefetch; nodes that outgrew it live
            // elsewhere on the heap and are fetched from their own start.
            const char* self = reinterpret_cast<const char*>(&tree);
            const char* line = reinterpret_cast<const char*>(m_leafNext);
            const char* end = reinterpret_cast<const char*>(m_leafEnd);
            if (line >= self && line < self + 192)
            {
                line = self + 192;
            }
            for (; line < end; line += 64)
            {
                __builtin_prefetch(line);
            }
        }

        bool EnterNextLeaf()
        {
            while (m_depth > 0)
            {
                Frame& frame = m_frames[m_depth - 1];
                if (frame.quadrants == 0)
                {
                    if (frame.ownNodesPending)
                    {
                        // Values that float rounding kept out of every quadrant are stored here; a Find
                        // that skipped them would miss values Insert reported as stored.
                        frame.ownNodesPending = false;
                        m_leafNext = frame.tree->nodes.data();
                        m_leafEnd = m_leafNext + frame.tree->nodes.size();
                        return true;
                    }
                    --m_depth;
                    continue;
                }
                const int next = __builtin_ctz(frame.quadrants);
                frame.quadrants &= frame.quadrants - 1;
                const Quadtree& child = (*frame.tree->children)[next];
                if (child.m_count != 0)
                {
                    Enter(child);
                    if (m_leafNext != m_leafEnd)
                    {
                        return true;
                    }
                }
            }
            return false;
        }

        // The overlap test is strict on all four edges: a subtree that only touches the range is not
        // entered, even though a value on its min edge would lie on the range's (inclusive) max edge.
        // Empty subtrees are never entered.
        bool Reaches(const Quadtree& tree) const
        {
            const engine::Rect& b = tree.boundaries;
            return tree.m_count != 0 && b.x < m_xMax && b.XMax() > m_xMin && b.y < m_yMax &&
                   b.YMax() > m_yMin;
        }

        const Quadtree* m_tree;
        engine::Rect m_range;
        float m_xMin = 0.0f;
        float m_xMax = 0.0f;
        float m_yMin = 0.0f;
        float m_yMax = 0.0f;
        State m_state = State::Fresh;
        std::uint32_t m_version = 0;
        const T* m_current = nullptr;
        const QuadtreeNode* m_leafNext = nullptr;
        const QuadtreeNode* m_leafEnd = nullptr;
        int m_depth = 0;
        // A tree is at most kMaxDepth levels deep, so the stack never needs more frames.
        Frame m_frames[kMaxDepth + 1];
    };

public:
    /// The lazy result of Find: nothing is computed until iteration starts, and each step walks only as
    /// far as the next value. It cannot be restarted; iterating it again (or from another thread) walks
    /// an independent copy with the same tree and range. Not movable, since its first iterator walks the
    /// sequence's own state.
    class Sequence
    {
    public:
        /// Input iterator over the values; `*it` stays valid until the next step.
        class Iterator
        {
        public:
            using iterator_concept = std::input_iterator_tag;
            using value_type = T;
            using difference_type = std::ptrdiff_t;

            Iterator() = default;
            Iterator(Iterator&&) noexcept = default;
            Iterator& operator=(Iterator&&) noexcept = default;

            const T& operator*() const { return m_cursor->Current(); }
            const T* operator->() const { return &m_cursor->Current(); }
            Iterator& operator++()
            {
                m_cursor->MoveNext();
                return *this;
            }
            void operator++(int) { ++*this; }
            bool operator==(std::default_sentinel_t) const { return m_cursor == nullptr || m_cursor->Done(); }

        private:
            friend class Sequence;
            explicit Iterator(Cursor* shared) : m_cursor(shared) { m_cursor->MoveNext(); }
            explicit Iterator(std::unique_ptr<Cursor> own) : m_own(std::move(own)), m_cursor(m_own.get())
            {
                m_cursor->MoveNext();
            }

            std::unique_ptr<Cursor> m_own;
            Cursor* m_cursor = nullptr;
        };

        Sequence(const Sequence&) = delete;
        Sequence& operator=(const Sequence&) = delete;

        /// Starts the walk of this sequence itself when it is fresh and asked on its creating thread;
        /// otherwise starts an independent walk of the same tree and range.
        Iterator begin()
        {
            if (!m_cursor.Started() && std::this_thread::get_id() == m_creator)
            {
                return Iterator(&m_cursor);
            }
            return Iterator(std::make_unique<Cursor>(m_tree, m_range));
        }
        std::default_sentinel_t end() const { return {}; }

        /// Steps this sequence's own walk to the next value; false once there is none.
        bool MoveNext() { return m_cursor.MoveNext(); }
        /// The value MoveNext last stepped to.
        const T& Current() const { return m_cursor.Current(); }

    private:
        friend class Quadtree;
        Sequence(const Quadtree* tree, engine::Rect range)
            : m_tree(tree), m_range(range), m_creator(std::this_thread::get_id()), m_cursor(tree, range)
        {
        }

        const Quadtree* m_tree;
        engine::Rect m_range;
        std::thread::id m_creator;
        Cursor m_cursor;
    };
};

} // namespace Veldra

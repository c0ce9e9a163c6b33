/*
 * Tests the circular, doubly linked List of Nodes. Attaching appends just before the head,
 * detaching moves the head to the node after the removed one, and the draw and update passes walk
 * the ring once from the head. RecordingNode writes each draw and update into a shared journal, so
 * the order of calls can be compared as a list of strings. It can also run an action during its
 * own update, which lets the tests detach nodes in the middle of a pass. Each test runs in a
 * temporary working folder because a refused attach writes a line to log.txt there.
 */
#include "List.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// This must match the refusal line in the log byte for byte; the tests add the one newline that
// follows it.
const char* const kAttachRefusal = "Tried to attach a Node to a List... Node already is attached!!!";

// A node that records its draws and updates in a shared journal and may run an action in its update.
class RecordingNode : public Node {
public:
    // The label goes through setName into the name field, which the journal entries and the walks
    // read.
    RecordingNode(const char* label, std::vector<std::string>& journal) : journal(journal) { setName(label); }
    void draw() override { journal.push_back("draw " + name); }
    void update(float dt) override {
        journal.push_back("update " + name);
        lastDt = dt;
        // An empty std::function throws when called, so the action runs only when one is set.
        if (onUpdate) {
            onUpdate();
        }
    }

    std::vector<std::string>& journal;
    std::function<void()> onUpdate;
    float lastDt = 0;
};

// The list attach refusal writes to "log.txt" in the working directory.
class ListTest : public testing::Test {
protected:
    ListTest() : a("A", journal), b("B", journal), c("C", journal), d("D", journal) {}

    // A list on the first node with the others attached in order.
    static List listOf(std::initializer_list<Node*> nodes) {
        // The first node seeds the head, so at least one node must be given.
        List list(*nodes.begin());
        for (auto node = nodes.begin() + 1; node != nodes.end(); ++node) {
            list.attach(*node);
        }
        return list;
    }
    std::string forwardNames(const List& list) const { return walk(list, false); }
    std::string backwardNames(const List& list) const { return walk(list, true); }

    TempWorkingFolder scratch;
    std::vector<std::string> journal;
    RecordingNode a, b, c, d;

private:
    // The walk follows next or prev from the head until it comes back to the head. The do-while
    // lets a one-node ring, whose links point at the node itself, still give its name.
    static std::string walk(const List& list, bool backwards) {
        std::string names;
        const Node* node = list.head;
        do {
            names += node->name;
            node = backwards ? node->prev : node->next;
        } while (node != list.head);
        return names;
    }
};

TEST_F(ListTest, NewNodeIsUnlinkedWithDefaults) {
    Node n;
    EXPECT_EQ(n.name, "NoName");
    EXPECT_EQ(n.prev, &n);
    EXPECT_EQ(n.next, &n);
    EXPECT_TRUE(n.visible);
    EXPECT_FALSE(n.is3D);
}

TEST_F(ListTest, AttachAppendsBeforeTheHead) {
    List list(&a);
    EXPECT_EQ(list.count(), 1);
    list.attach(&b);
    list.attach(&c);
    EXPECT_EQ(forwardNames(list), "ABC");
    // Going backwards, the tail comes first: A's prev is C, the last node attached, so the order
    // is A, C, B.
    EXPECT_EQ(backwardNames(list), "ACB");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.get(0), &a);
    EXPECT_EQ(list.get(2), &c);
    // An index past the end gives nullptr instead of wrapping round the ring.
    EXPECT_EQ(list.get(3), nullptr);
}

TEST_F(ListTest, AttachingALinkedNodeIsRefusedWithOneLogLine) {
    List list(&a);
    list.attach(&b);
    // B's links already point away from itself, so the second attach is refused and the ring is
    // left unchanged.
    list.attach(&b);
    EXPECT_EQ(forwardNames(list), "AB");
    EXPECT_EQ(readFile("log.txt"), std::string(kAttachRefusal) + "\n");
}

TEST_F(ListTest, AttachingADetachedNodeIsRefused) {
    List list = listOf({&a, &b, &c});
    // Detaching B leaves its links as they were, so reattaching it is refused. The head has moved
    // to C, which gives CA.
    list.detach(&b);
    list.attach(&b);
    EXPECT_EQ(forwardNames(list), "CA");
    EXPECT_EQ(readFile("log.txt"), std::string(kAttachRefusal) + "\n");
}

TEST_F(ListTest, DetachMovesTheHeadToTheNodeAfterTheRemovedOne) {
    struct Case {
        int removed;
        const char* expectedForward;
    };
    const Case cases[] = {{0, "BC"}, {1, "CA"}, {2, "AB"}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.removed);
        RecordingNode nodes[] = {{"A", journal}, {"B", journal}, {"C", journal}};
        List list = listOf({&nodes[0], &nodes[1], &nodes[2]});
        Node& removed = nodes[testCase.removed];
        const Node* const formerPrev = removed.prev;
        const Node* const formerNext = removed.next;
        list.detach(&removed);
        EXPECT_EQ(forwardNames(list), testCase.expectedForward);
        // With two nodes left, each node's next and prev are the same node, so both walks give the
        // same string.
        EXPECT_EQ(backwardNames(list), testCase.expectedForward); // two nodes: the same both ways
        EXPECT_EQ(list.count(), 2);
        // The removed node keeps its old links, which is what makes a later attach refuse it.
        EXPECT_EQ(removed.prev, formerPrev);
        EXPECT_EQ(removed.next, formerNext);
    }
}

TEST_F(ListTest, TheOnlyNodeIsNeverDetached) {
    List list(&a);
    // Detaching the only node is ignored, so A stays linked to itself.
    list.detach(&a);
    EXPECT_EQ(list.head, &a);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(a.next, &a);
}

TEST_F(ListTest, InvisibleNodeIsUpdatedButNotDrawn) {
    List list = listOf({&a, &b, &c});
    b.visible = false;
    list.draw();
    list.update(0.25f);
    // Only draw checks visibility: B still gets its update and its dt.
    EXPECT_EQ(journal, (std::vector<std::string>{"draw A", "draw C", "update A", "update B", "update C"}));
    EXPECT_EQ(b.lastDt, 0.25f);
}

TEST_F(ListTest, UpdatePassEndsAfterANodeThatDetachesItself) {
    List list = listOf({&a, &b, &c, &d});
    // B detaches itself, and the pass stops right after B, so C and D get no update this time. The
    // head has moved to C, so the next pass runs C, D, A.
    b.onUpdate = [&] { list.detach(&b); };
    list.update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"update A", "update B"}));
    journal.clear();
    b.onUpdate = nullptr;
    list.update(0.1f);
    list.draw();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"update C", "update D", "update A", "draw C", "draw D", "draw A"}));
}

TEST_F(ListTest, DetachingTheHeadDuringItsUpdateEndsThePass) {
    List list = listOf({&a, &b, &c});
    // Once A is detached during its own update, the head is B and the pass ends at once.
    a.onUpdate = [&] { list.detach(&a); };
    list.update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"update A"}));
    EXPECT_EQ(forwardNames(list), "BC");
}

TEST_F(ListTest, UpdatePassFollowsStaleLinksWhenANodeDetachesAnother) {
    List list = listOf({&a, &b, &c, &d});
    // A removes B, its own saved next: the head becomes C, and B, though detached, is updated once
    // before its stale next leads to the new head.
    a.onUpdate = [&] { list.detach(&b); };
    list.update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"update A", "update B"}));
    EXPECT_EQ(forwardNames(list), "CDA");
}

TEST_F(ListTest, ListGroupDrawsAndUpdatesEveryList) {
    List first = listOf({&a, &b});
    List second(&c);
    ListGroup group;
    // The lists are visited in the order they were added, and each list's pass finishes before the
    // next list starts.
    group.add(first);
    group.add(second);
    group.update(0.5f);
    group.draw();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"update A", "update B", "update C", "draw A", "draw B", "draw C"}));
}

} // namespace

#pragma once

#include <string>
#include <vector>

// Base of everything placed in the scene. A node is unlinked (prev and next point to itself) until it
// is first attached; once detached it keeps its former neighbours and can never be attached again.
class Node {
public:
    std::string name;
    Node* prev;
    Node* next;
    bool visible;
    bool is3D;

    Node();
    // Does not unlink the node: nodes leave play by being detached, not deleted.
    virtual ~Node();
    virtual void draw();
    virtual void update(float dt);

    void setName(const char* newName);
};

// An intrusive circular doubly linked list of nodes. The head is a real element, so a list always
// holds at least one node. The list owns none of its nodes.
class List {
public:
    Node* head;

    // Builds the list on an unlinked node.
    explicit List(Node* first);
    // Builds the list on a head node of its own; that node is never freed.
    List();

    // Appends before the head; a linked or formerly detached node is refused with a log line.
    void attach(Node* n);
    // Unlinks n (which must be linked in this list) and moves the head to the node after it;
    // the last node of a list is never removed.
    void detach(Node* n);
    int count() const;
    void draw();
    // Ends early when a node detaches itself: the head moves to the node after it.
    void update(float dt);
    // The node i steps after the head, or null when the walk comes back to the head.
    Node* get(int i) const;
};

// A growable set of lists, drawn and updated together.
class ListGroup {
public:
    void add(const List& list);
    void draw();
    void update(float dt);

private:
    std::vector<List> lists;
};

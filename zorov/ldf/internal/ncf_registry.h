// The names an NCF file declares and the references it makes, checked while it is read: node names
// unique in the file, frame and encoding names unique in their node, event-triggered and encoding
// references resolved within the node, response error and fault-state signals declared.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorov_ldf::ncf {

class I_NCF_Identifier
{
public:
    virtual ~I_NCF_Identifier() = default;
    /// Both entries denote the same thing.
    virtual bool Matches(const I_NCF_Identifier& other) const = 0;
    virtual std::string GetName() const = 0;
    /// -1 for entries without a number.
    virtual int GetID() const = 0;
};

class I_NCF_Identifier_Line
{
public:
    virtual ~I_NCF_Identifier_Line() = default;
    virtual int GetLine() const = 0;
    virtual void SetLine(int line) = 0;
};

class V_NCF_Identifier_Line : public I_NCF_Identifier_Line
{
public:
    int GetLine() const override { return mLine; }
    void SetLine(int line) override { mLine = line; }

private:
    int mLine = 0;
};

class V_NCF_Node_Identifier : public I_NCF_Identifier
{
public:
    explicit V_NCF_Node_Identifier(std::string name)
        : mName(std::move(name))
    {
    }
    bool Matches(const I_NCF_Identifier& other) const override;
    std::string GetName() const override { return mName; }
    int GetID() const override { return -1; }

private:
    std::string mName;
};

class V_NCF_General_Frame_Identifier : public I_NCF_Identifier, public V_NCF_Identifier_Line
{
public:
    explicit V_NCF_General_Frame_Identifier(std::string name, int messageID = -1)
        : mName(std::move(name))
        , mMessageID(messageID)
    {
    }
    std::string GetName() const override { return mName; }
    int GetID() const override { return mMessageID; }
    void SetMessageID(int id) { mMessageID = id; }
    bool hasSignals = false;
    bool published = false;
    bool hasEventTriggeredReference = false;

private:
    std::string mName;
    int mMessageID;
};

class V_NCF_Frame_Identifier : public V_NCF_General_Frame_Identifier
{
public:
    using V_NCF_General_Frame_Identifier::V_NCF_General_Frame_Identifier;
    bool Matches(const I_NCF_Identifier& other) const override;
};

/// An event-triggered reference, by name (number -1) or by number (empty name).
class V_NCF_Etf_Identifier : public V_NCF_General_Frame_Identifier
{
public:
    using V_NCF_General_Frame_Identifier::V_NCF_General_Frame_Identifier;
    bool Matches(const I_NCF_Identifier& other) const override;
};

class V_NCF_Signal_Identifier : public I_NCF_Identifier
{
public:
    explicit V_NCF_Signal_Identifier(std::string name)
        : mName(std::move(name))
    {
    }
    bool Matches(const I_NCF_Identifier& other) const override;
    std::string GetName() const override { return mName; }
    int GetID() const override { return -1; }

private:
    std::string mName;
};

class V_NCF_Signal_Encoding_Identifier : public I_NCF_Identifier, public V_NCF_Identifier_Line
{
public:
    explicit V_NCF_Signal_Encoding_Identifier(std::string name)
        : mName(std::move(name))
    {
    }
    bool Matches(const I_NCF_Identifier& other) const override;
    std::string GetName() const override { return mName; }
    int GetID() const override { return -1; }

private:
    std::string mName;
};

class V_NCF_ID_Identifier : public I_NCF_Identifier
{
public:
    explicit V_NCF_ID_Identifier(int id)
        : mID(id)
    {
    }
    bool Matches(const I_NCF_Identifier& other) const override;
    std::string GetName() const override { return "<message identifier>"; }
    int GetID() const override { return mID; }

private:
    int mID;
};

class V_Consistency_Manager
{
public:
    /// Reports a failure: the text, the code and the line (0: the current token and line). The
    /// reporter may clear the registry.
    using Reporter = std::function<void(const std::string& text, int code, int line)>;

    void SetReporter(Reporter reporter) { mReport = std::move(reporter); }
    /// Registers a declared entry; false (reported with code 1) for a duplicate name, except for
    /// signals, whose names may repeat.
    bool AddIdentifier(std::unique_ptr<I_NCF_Identifier> entry);
    void AddReference(std::unique_ptr<I_NCF_Identifier> entry);
    /// A declared signal has the name; reported with code 2 otherwise.
    bool IsSignalDeclared(std::unique_ptr<I_NCF_Identifier> entry);
    /// Every pending reference resolves; the first that does not is reported (codes 2, 5, 6, 7).
    bool CheckReferences();
    /// Drops every declared entry but the nodes.
    void BeginNode();
    /// Drops the pending references.
    void EndNode() { mPending.clear(); }
    void Clear();

private:
    std::vector<std::unique_ptr<I_NCF_Identifier>> mDeclared;
    std::vector<std::unique_ptr<I_NCF_Identifier>> mPending;
    Reporter mReport;
};

} // namespace zorov_ldf::ncf

// Answers the object chooser of the list pages for one test: the offered objects with the given
// names, in the order given; remembers what was offered.
#pragma once

#include "editor/nodesheets/list_page.h"
#include "editor/viewdata/view_data_root.h"

#include <string>
#include <vector>

namespace editor::testing {

class ChooserAnswer
{
public:
    explicit ChooserAnswer(std::vector<std::string> picked)
        : mPicked(std::move(picked))
    {
        mSaved = SetObjectChooser([this](wxWindow*, const std::vector<VSgbViewDataRoot*>& offered) {
            mOffered.clear();
            for (VSgbViewDataRoot* view : offered)
                mOffered.push_back(view->GetAdName());
            std::vector<std::size_t> answer;
            for (const std::string& name : mPicked)
                for (std::size_t at = 0; at < mOffered.size(); ++at)
                    if (mOffered[at] == name)
                        answer.push_back(at);
            return answer;
        });
    }
    ~ChooserAnswer() { SetObjectChooser(mSaved); }
    ChooserAnswer(const ChooserAnswer&) = delete;
    ChooserAnswer& operator=(const ChooserAnswer&) = delete;

    const std::vector<std::string>& Offered() const { return mOffered; }

private:
    std::vector<std::string> mPicked;
    std::vector<std::string> mOffered;
    VSgbObjectChooser mSaved;
};

} // namespace editor::testing

// The settings store of the Qt window: QSettings in INI form under the user's configuration
// folder ($XDG_CONFIG_HOME/railkit/railkit.ini, by default ~/.config/railkit/railkit.ini).
#pragma once

#include <QSettings>
#include <QString>

#include "app/recent_files.h"

namespace railkit::qt {

class QtSettingsStore : public app::SettingsStore {
  public:
    // The user's store of the program; fileName (tests) names another INI file.
    QtSettingsStore();
    explicit QtSettingsStore(const QString& fileName);

    std::optional<std::string> Read(const std::string& key) const override;
    void Write(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key) override;

  private:
    mutable QSettings settings_;
};

}  // namespace railkit::qt

#pragma once

#include <QMultiMap>
#include <QSet>
#include <QString>

#include <memory>

// An edition's own list of supported devices, beside the names in its configuration: USB ids
// (vendor id to product ids) and product names. Each edition fills both in init().
class CustomSupportDevicesBase
{
public:
    virtual ~CustomSupportDevicesBase() = default;

    virtual void init() = 0;

    bool isSupported(int vendorId, int productId) const;
    bool isSupported(const QString &productName) const;

    const QMultiMap<int, int> &deviceSupportedMap() const { return m_supportedMap; }

protected:
    void addDevice(int vendorId, int productId) { m_supportedMap.insert(vendorId, productId); }
    void addProductName(const QString &name) { m_productNames.insert(name); }

private:
    QMultiMap<int, int> m_supportedMap;
    QSet<QString> m_productNames;
};

// Makes the custom support object of one edition; registered under an edition id in
// SupportDevicesFactoryRegistry.
class CustomSupportDevicesFactoryBase
{
public:
    virtual ~CustomSupportDevicesFactoryBase() = default;

    // A new object, already filled (init() called); owned by the caller.
    virtual std::shared_ptr<CustomSupportDevicesBase> CreateInstance() = 0;
};

// The common shape of every edition's factory: make the object, fill it, hand it over.
template <typename Devices>
class CustomSupportDevicesFactory : public CustomSupportDevicesFactoryBase
{
public:
    std::shared_ptr<CustomSupportDevicesBase> CreateInstance() override
    {
        auto devices = std::make_shared<Devices>();
        devices->init();
        return devices;
    }
};

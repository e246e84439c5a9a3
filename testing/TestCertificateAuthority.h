#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

namespace ostrel::testing {

// A throw-away certificate authority made at start: its own key and self-signed certificate, and
// server certificates it issues for the names given. Keys are P-256, made fresh each time.
class TestCertificateAuthority {
public:
  struct Identity {
    QByteArray certificatePem;
    QByteArray privateKeyPem;
  };

  explicit TestCertificateAuthority(const QString& commonName = QStringLiteral("Ostrel Test CA"));
  ~TestCertificateAuthority();
  TestCertificateAuthority(const TestCertificateAuthority&) = delete;
  TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

  QByteArray certificatePem() const;

  // A server certificate for these DNS names and IP addresses (its subject alternative names).
  Identity issue(const QStringList& dnsNames, const QStringList& ipAddresses = {}) const;

  // Writes the CA certificate as a PEM file; false on failure.
  bool writeCertificate(const QString& path) const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ostrel::testing

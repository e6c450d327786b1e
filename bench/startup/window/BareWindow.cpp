// A bare Qt window that draws one Chinese text, and appends a line to the file that it is given once it has.

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
public:
    explicit BareWindow(QString report) : m_report(std::move(report)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral(u"深沪行情"));
        if (m_reported)
            return;
        m_reported = true;
        QFile file(m_report);
        if (file.open(QIODevice::Append))
            file.write("painted\n");
    }

private:
    QString m_report;
    bool m_reported = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QFont font;
    font.setFamilies({"Noto Sans CJK SC"});
    QApplication::setFont(font);
    BareWindow window(QString::fromLocal8Bit(argv[1]));
    window.resize(1440, 900);
    window.show();
    return QApplication::exec();
}

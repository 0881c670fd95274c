inherited frmLanguageGallery: TfrmLanguageGallery
  Width = 640
  Height = 420
  Caption = '工单参数设置示例'
  Menu = MainMenu
  object lblName: TLabel
    Left = 8
    Top = 12
    Width = 60
    Height = 16
    Caption = '单据名称'
    FocusControl = edtName
  end
  object edtName: TEdit
    Left = 80
    Top = 8
    Width = 120
    Height = 22
    TabOrder = 0
    Text = 'WOPI27'
  end
  object memNotes: TMemo
    Left = 210
    Top = 8
    Width = 240
    Height = 50
    Lines.Strings = (
      '报废数量记入已完工数量'
      '取样数量记入已完工数量')
    TabOrder = 1
  end
  object btnOK: TButton
    Left = 460
    Top = 8
    Width = 75
    Height = 25
    Caption = '确定'
    Default = True
    TabOrder = 2
  end
  object btnCancel: TBitBtn
    Left = 540
    Top = 8
    Width = 85
    Height = 25
    Caption = '取消'
    TabOrder = 3
  end
  object chkScrap: TCheckBox
    Left = 8
    Top = 40
    Width = 200
    Height = 17
    Caption = '报废数量记入完工'
    State = cbChecked
    TabOrder = 4
  end
  object rgpMode: TRadioGroup
    Left = 8
    Top = 64
    Width = 190
    Height = 70
    Caption = '排程方式'
    ItemIndex = 0
    Items.Strings = (
      '显示未发放计划'
      '只显示已发放')
    TabOrder = 5
  end
  object cboAnswer: TComboBox
    Left = 210
    Top = 64
    Width = 120
    Height = 22
    Style = csDropDownList
    Items.Strings = (
      '是'
      '否')
    ItemIndex = 0
    TabOrder = 6
  end
  object lstKinds: TListBox
    Left = 210
    Top = 92
    Width = 120
    Height = 42
    Items.Strings = (
      '生产入库'
      '领料单据')
    TabOrder = 7
  end
  object lvwRows: TListView
    Left = 340
    Top = 64
    Width = 285
    Height = 70
    Columns = <
      item
        Caption = '单号'
        Width = 80
      end
      item
        Caption = '说明'
        Width = 180
      end>
    TabOrder = 8
    ViewStyle = vsReport
  end
  object pnlInfo: TPanel
    Left = 8
    Top = 144
    Width = 190
    Height = 40
    Caption = '资料面板'
    TabOrder = 9
  end
  object grpOptions: TGroupBox
    Left = 210
    Top = 144
    Width = 190
    Height = 60
    Caption = '选项组'
    TabOrder = 10
  end
  object pgcPages: TPageControl
    Left = 8
    Top = 212
    Width = 300
    Height = 120
    ActivePage = tbsBasic
    TabOrder = 11
    object tbsBasic: TTabSheet
      Caption = '基本资料'
      object lblInner: TLabel
        Left = 8
        Top = 8
        Width = 200
        Height = 16
        Caption = '录入公司信息'
      end
    end
    object tbsOther: TTabSheet
      Caption = '其他设置'
    end
  end
  object tstTabs: TTabSet
    Left = 320
    Top = 212
    Width = 200
    Height = 21
    Tabs.Strings = (
      '浏览'
      '编辑')
    TabIndex = 0
  end
  object stbStatus: TStatusBar
    Left = 0
    Top = 361
    Width = 640
    Height = 19
    Panels = <
      item
        Text = '浏览'
        Width = 100
      end
      item
        Text = '就绪'
        Width = 100
      end>
  end
  object MainMenu: TMainMenu
    object mnuFile: TMenuItem
      Caption = '文件(&F)'
      object mnuExit: TMenuItem
        Caption = '退出(&X)'
      end
    end
    object mnuHelp: TMenuItem
      Caption = '说明(&H)'
    end
  end
end
